// What the page and the program share: the frames, the keyboard, the break request, the pace,
// the session of the live run as it is written down, the end of each run as the page reads
// it, and the page's request to start again. The program's
// thread runs; the page's thread calls in through the exported functions, never waiting for
// more than a short lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "console/break_request.h"
#include "console/framebuffer.h"
#include "runs/key_log.h"
#include "runs/replay_run.h"
#include "web/page_frames.h"
#include "web/page_key_source.h"
#include "web/page_pace.h"

namespace ruitvlk {

class WebSession {
 public:
  WebSession() : keys_(breakRequest_) {}

  PageFrames& frames() { return frames_; }
  PageKeySource& keys() { return keys_; }
  BreakRequest& breakRequest() { return breakRequest_; }
  PagePace& pace() { return pace_; }

  // The program's thread: a fixed run begins, which has no session.
  void beginSession();
  // The program's thread: a live run begins, whose session opens with `startLines` and
  // holds the events of `keys` as they come (the time line's, which a branch cuts short).
  void beginSession(std::string startLines, std::shared_ptr<const replay::KeyLog> keys);
  // The program's thread: the live run has ended, and its session with `endLines`.
  void endSession(std::string endLines);
  // The page's thread: the session file of the live run so far, or of the last one to end
  // (empty for a fixed run), made from its events as they stand. Valid until the next call.
  // KeyLogError when the events cannot be read back.
  const std::string& sessionText();

  // The program's thread: a run has ended as `result` says; the page reads it once
  // runsEnded() has grown.
  void runEnded(const replay::ReplayResult& result);
  // The program's thread: waits until the page asks for another run.
  void waitForStartAgain();

  // The page's thread. The end's texts stay as they are until startAgain().
  int runsEnded() const { return runsEnded_.load(std::memory_order_acquire); }
  // What ruitvlk-replay writes for the same run: --state, --grid, and --screen as colour
  // numbers.
  const std::string& endState() const { return endState_; }
  const std::string& endGrid() const { return endGrid_; }
  const Framebuffer& endScreen() const { return endScreen_; }
  // The wall time of the run, as ruitvlk-replay --timing measures it.
  double endSeconds() const { return endSeconds_; }
  void startAgain();

  // The program's thread: the live run is held at display pass `held` (0: it runs), and has
  // reached pass `last`.
  void showTime(long held, long last) {
    lastPass_.store(last, std::memory_order_relaxed);
    heldPass_.store(held, std::memory_order_release);
  }
  // The page's thread.
  long heldPass() const { return heldPass_.load(std::memory_order_acquire); }
  long lastPass() const { return lastPass_.load(std::memory_order_relaxed); }

 private:
  std::atomic<long> heldPass_{0};
  std::atomic<long> lastPass_{0};
  PageFrames frames_;
  BreakRequest breakRequest_;
  PageKeySource keys_;
  PagePace pace_;
  // Kept as its start, its events and its end, so that the page holds no more of a long
  // session than its time line does until it is saved.
  std::mutex sessionMutex_;
  std::string sessionStart_;
  std::shared_ptr<const replay::KeyLog> sessionKeys_;
  std::string sessionEnd_;
  std::string sessionForPage_;
  std::atomic<int> runsEnded_{0};
  std::string endState_;
  std::string endGrid_;
  Framebuffer endScreen_;
  double endSeconds_ = 0;
  std::mutex startMutex_;
  std::condition_variable startAsked_;
  bool startWanted_ = false;
};

}  // namespace ruitvlk
