// The page's keyboard: the browser's thread presses keys, the program's thread takes them.
// A break is an event, as the window's Ctrl+Break key is: the console sets the break request
// when it takes it, at a key poll or as the end of a pause, and the program acts on it at its
// next check point. A request set at once, as a signal does, would stop the first build at
// some cell of a sweep that no recording can name, and a session of the run would not replay.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "console/break_request.h"
#include "console/keys.h"

namespace ruitvlk {

class PageKeySource final : public KeySource {
 public:
  // Far more than a person types between two display passes; beyond it keys are dropped.
  static constexpr std::size_t kCapacity = 64;

  // A run starts with `breakRequest` clear.
  explicit PageKeySource(BreakRequest& breakRequest) : breakRequest_(breakRequest) {}

  // The browser's thread. Ignored while no run is open.
  void press(KeyEvent event);

  // The program's thread: a run starts with no key waiting and no break pending.
  void open();
  // The program's thread: the run has ended; keys pressed now are ignored.
  void close();

  // The program's thread. Costs one atomic load when nothing was pressed.
  std::optional<KeyEvent> nextEvent() override;
  std::optional<KeyEvent> waitEvent() override;

 private:
  BreakRequest& breakRequest_;
  std::mutex mutex_;
  std::condition_variable pressed_;
  std::deque<KeyEvent> events_;
  std::atomic<bool> waiting_{false};
  bool open_ = false;
};

}  // namespace ruitvlk
