// The page's keyboard: the browser's thread presses keys, the program's thread takes them.
// A break is an event, as the window's Ctrl+Break key is: the console sets the break request
// when it takes it, at a key poll or as the end of a pause, and the program acts on it at its
// next check point. A request set at once, as a signal does, would stop the first build at
// some cell of a sweep that no recording can name, and a session of the run would not replay.
// The time keys (the page's hold, steps, time line and pace) come through a channel of their
// own between the same two threads; the program never sees them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "console/break_request.h"
#include "console/keys.h"
#include "runs/held_run.h"
#include "runs/time_keys.h"

namespace ruitvlk {

class PageKeySource final : public KeySource, public TimeKeyInput {
 public:
  // Far more than a person types between two display passes; beyond it keys are dropped.
  static constexpr std::size_t kCapacity = 64;

  // A run starts with `breakRequest` clear.
  explicit PageKeySource(BreakRequest& breakRequest) : breakRequest_(breakRequest) {}

  // The browser's thread. Ignored while no run is open.
  void press(KeyEvent event);
  // The browser's thread: a time key; `pass` is where a TimeKey::GoTo goes. Ignored while no
  // run is open, and dropped beyond kCapacity as well.
  void pressTimeKey(TimeKey key, long pass = 0);

  // The program's thread: a run starts with no key waiting and no break pending.
  void open();
  // The program's thread: the run has ended; keys pressed now are ignored.
  void close();

  // The program's thread. Costs one atomic load when nothing was pressed.
  std::optional<KeyEvent> nextEvent() override;
  // A time key pressed while it waits is handed to the keyInPause of takeTimeKeys() first.
  std::optional<KeyEvent> waitEvent() override;

  // The program's thread, before a live run: `keyInPause` is called for a time key that
  // comes while the program waits in its pause. A fixed run takes no time keys.
  void takeTimeKeys(std::function<void()> keyInPause) { keyInPause_ = std::move(keyInPause); }
  // The program's thread. Never waits; one atomic load when no time key waits.
  std::optional<TimeKey> takeTimeKey() override;
  // The program's thread: nothing once the run must go on to end (a break waits, or the run
  // was closed); the program's keys stay queued meanwhile.
  std::optional<TimeKey> waitTimeKey() override;
  long goToPass() override { return goToPass_; }

 private:
  // Under the lock.
  std::optional<TimeKey> popTimeKey();

  BreakRequest& breakRequest_;
  std::mutex mutex_;
  std::condition_variable pressed_;
  std::deque<KeyEvent> events_;
  std::atomic<bool> waiting_{false};
  bool open_ = false;
  std::deque<std::pair<TimeKey, long>> timeKeys_;
  std::atomic<bool> timeKeysWaiting_{false};
  std::function<void()> keyInPause_;
  long goToPass_ = 0;  // the program's thread's
};

}  // namespace ruitvlk
