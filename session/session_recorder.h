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
#include <string_view>
#include <utility>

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
  // One that goes on with the session at `path`, which opens with `startLines`: it writes
  // nothing until restartFrom() has written the file anew.
  static std::unique_ptr<SessionRecorder> resuming(const std::string& path, KeySource& keys,
                                                   std::string programName, std::string startLines);
  // One that writes no file, for a caller that only listens.
  static std::unique_ptr<SessionRecorder> withoutFile(KeySource& keys);

  // Hands each line, as it comes, to `sink`, which says whether it took it (the page keeps
  // its session in memory); after a refusal nothing more is written.
  using LineSink = std::function<bool(const std::string& lines)>;
  // Writes a whole session a piece at a time through `put`, which says whether it took the
  // piece; false once a piece was refused. It may throw std::runtime_error when its events
  // cannot be read.
  using PiecePut = std::function<bool(std::string_view piece)>;
  using SessionText = std::function<bool(const PiecePut& put)>;
  // Puts a whole session in the place of all written so far, or says why it cannot.
  using SessionRewrite = std::function<bool(const SessionText& session, std::string& error)>;
  // Hands each event of a session, in order, to `each`; may throw std::runtime_error when
  // they cannot be read.
  using KeyWalk = std::function<void(const std::function<void(const ScriptedKey&)>& each)>;
  SessionRecorder(KeySource& keys, LineSink sink, SessionRewrite rewrite = {});
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The program, the time of day its start-up reads, and whether it runs on a terminal.
  void start(int build, std::int64_t microseconds, bool terminal);
  // In the place of start(): the run goes on with a session that opens with `startLines`, and
  // nothing is written until restartFrom() writes it anew.
  void goOnWith(std::string startLines) { startLines_ = std::move(startLines); }
  // The run has ended: writes how, after a break request by signal where it came in.
  void finish(EndReason reason) { write(endLines(reason)); }
  // The lines that finish() writes.
  std::string endLines(EndReason reason) const;
  // The lines that open the session, once start() or goOnWith() has set them.
  const std::string& startLines() const { return startLines_; }

  // A write failed (a full disk, say): the file holds the session only up to some line.
  bool failed() const { return failed_; }

  // Hears every event as it is written down, those without a name included.
  void listen(std::function<void(const ScriptedKey&)> listener) { listener_ = std::move(listener); }

  // The run goes on from the key poll of an earlier pass, with the events that `keys` walks
  // through taken before it: the session is written anew up to there (a file beside it
  // first, then moved over it, so that at any moment it is a whole session), and the run's
  // events follow. False, with the reason in `error` and the file left as it was, when it
  // cannot be (the events cannot be read back, say); nothing more is written then.
  bool restartFrom(long pass, const KeyWalk& keys, std::string& error);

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
  SessionRewrite rewrite_;
  std::string startLines_;
  std::function<void(const ScriptedKey&)> listener_;
  KeyMoments moments_;
  // The pass whose key command is being carried out, between its key poll and its end.
  bool inKeyCommand_ = false;
  long passesDone_ = 0;
  bool breakEventSeen_ = false;
  bool failed_ = false;
};

}  // namespace ruitvlk
