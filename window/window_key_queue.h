// The window's keyboard as the program cycle sees it: the thread that owns the window presses
// the keys it translates, and the cycle's thread takes them. Taking costs one atomic load when
// nothing waits, so the cycle looks at every display pass.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "console/break_request.h"
#include "console/keys.h"

namespace ruitvlk {

class WindowKeyQueue final : public KeySource {
 public:
  // Far more than a person types between two display passes; beyond it keys are dropped, as
  // the keyboard queue behind it drops them.
  static constexpr std::size_t kCapacity = 64;
  // A wait looks at the break request this often: a signal handler cannot wake it.
  static constexpr auto kWaitSlice = std::chrono::milliseconds(10);

  explicit WindowKeyQueue(const BreakRequest& breakRequest) : breakRequest_(breakRequest) {}

  // The window's thread.
  void press(KeyEvent event);
  // The window's thread: the window is gone or the process was told to stop. The next look
  // finds a Close event before any key still waiting; it is delivered once, as every taker
  // of a Close ends the program.
  void close();

  // The cycle's thread. Never waits.
  std::optional<KeyEvent> nextEvent() override;
  // The cycle's thread: waits for the next event; a break request (SIGINT) that is set
  // meanwhile ends the wait as a Break event.
  std::optional<KeyEvent> waitEvent() override;

 private:
  // Under the lock: the next event, if one waits.
  std::optional<KeyEvent> take();

  const BreakRequest& breakRequest_;
  std::mutex mutex_;
  std::condition_variable pressed_;
  std::deque<KeyEvent> events_;
  bool closing_ = false;
  bool closed_ = false;
  std::atomic<bool> waiting_{false};
};

}  // namespace ruitvlk
