// Writes a window run down as a session file while it runs. It stands between the window's
// key source and the console, and writes down each event that the console takes, with the
// display pass and the moment of the pass at which it came in; as a cycle observer it follows
// the passes. Each line is written at once, so that a run cut off at any moment leaves a file
// that replays up to its last line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "program/program_cycle.h"
#include "session/key_moments.h"

namespace ruitvlk {

class SessionRecorder final : public KeySource, public CycleObserver {
 public:
  // Creates the file; an existing one only with `overwrite`, which empties it. Nothing, with
  // a one-line reason in `error`, when it cannot. `programName` begins the line that says so
  // should a later write fail.
  static std::unique_ptr<SessionRecorder> create(const std::string& path, bool overwrite,
                                                 KeySource& keys, std::string programName,
                                                 std::string& error);
  // Hands each line, as it comes, to `sink`, which says whether it took it (the page keeps
  // its session in memory); after a refusal nothing more is written.
  using LineSink = std::function<bool(const std::string& lines)>;
  SessionRecorder(KeySource& keys, LineSink sink);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The program, the time of day its start-up reads, and whether it runs on a terminal.
  void start(int build, std::int64_t microseconds, bool terminal);
  // The run has ended: writes how, after a break request by signal where it came in.
  void finish(EndReason reason);

  // A write failed (a full disk, say): the file holds the session only up to some line.
  bool failed() const { return failed_; }

  std::optional<KeyEvent> nextEvent() override;
  std::optional<KeyEvent> waitEvent() override;
  void beforeKeyPoll(long pass) override;
  void afterPass(long pass) override;

 private:
  void record(const KeyEvent& event);
  // Writes one or more whole lines; after a failure writes no more.
  void write(const std::string& lines);

  KeySource& keys_;
  LineSink sink_;
  KeyMoments moments_;
  // The pass whose key command is being carried out, between its key poll and its end.
  bool inKeyCommand_ = false;
  long passesDone_ = 0;
  bool breakEventSeen_ = false;
  bool failed_ = false;
};

}  // namespace ruitvlk
