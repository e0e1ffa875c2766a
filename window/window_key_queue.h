// The window's keyboard as the program cycle sees it: the thread that owns the window presses
// the keys it translates, and the cycle's thread takes them. Taking costs one atomic load when
// nothing waits, so the cycle looks at every display pass. The time keys, once taken, come
// through a channel of their own between the same two threads; the program never sees them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "console/break_request.h"
#include "console/keys.h"
#include "runs/held_run.h"
#include "runs/time_keys.h"

namespace ruitvlk {

class WindowKeyQueue final : public KeySource, public TimeKeyInput {
 public:
  // Far more than a person types between two display passes; beyond it keys are dropped, as
  // the keyboard queue behind it drops them.
  static constexpr std::size_t kCapacity = 64;
  // A wait looks at the break request this often: a signal handler cannot wake it.
  static constexpr auto kWaitSlice = std::chrono::milliseconds(10);
  // A held run waits for time keys in shorter slices: a held step key scrubs at its repeat
  // rate.
  static constexpr auto kHeldSlice = std::chrono::milliseconds(2);

  explicit WindowKeyQueue(const BreakRequest& breakRequest) : breakRequest_(breakRequest) {}

  // The window's thread.
  void press(KeyEvent event);
  // The window's thread: a time key, once they are taken; dropped beyond kCapacity as well.
  void pressTimeKey(TimeKey key);
  // The window's thread: the window is gone or the process was told to stop. The next look
  // finds a Close event before any key still waiting; it is delivered once, as every taker
  // of a Close ends the program.
  void close();

  // The cycle's thread. Never waits.
  std::optional<KeyEvent> nextEvent() override;
  // The cycle's thread: waits for the next event; a break request (SIGINT) that is set
  // meanwhile ends the wait as a Break event. A time key pressed meanwhile is handed to
  // `keyInPause`, when set, before the events that wait.
  std::optional<KeyEvent> waitEvent() override;

  // Before the cycle starts: `waiting` hears true when the cycle begins to wait for an event
  // (the program's pause, its break prompt) and false when the wait is over, on the cycle's
  // thread; so the window can say that the program waits without the program knowing.
  void onWait(std::function<void(bool waiting)> waiting) { waitListener_ = std::move(waiting); }

  // Before the window's thread starts: the time keys are the window's from now on, and
  // `keyInPause` is called on the cycle's thread for one that comes while it waits.
  void takeTimeKeys(std::function<void()> keyInPause);
  bool timeKeysTaken() const { return static_cast<bool>(keyInPause_); }
  // The cycle's thread. Never waits; one atomic load when no time key waits.
  std::optional<TimeKey> takeTimeKey() override;
  // The cycle's thread: nothing once the run must go on to end (a Close or Break event waits,
  // or a break request is set); the program's keys stay queued meanwhile.
  std::optional<TimeKey> waitTimeKey() override;

 private:
  // Under the lock: the next event, if one waits.
  std::optional<KeyEvent> take();
  // Under the lock: the next time key, if one waits.
  std::optional<TimeKey> popTimeKey();
  // Under the lock: whether the run must go on to end.
  bool ending() const;

  const BreakRequest& breakRequest_;
  std::mutex mutex_;
  std::condition_variable pressed_;
  std::deque<KeyEvent> events_;
  bool closing_ = false;
  bool closed_ = false;
  std::atomic<bool> waiting_{false};
  std::deque<TimeKey> timeKeys_;
  std::atomic<bool> timeKeysWaiting_{false};
  std::function<void()> keyInPause_;
  std::function<void(bool)> waitListener_;
};

}  // namespace ruitvlk
