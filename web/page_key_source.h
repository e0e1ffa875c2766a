// The page's keyboard: the browser's thread presses keys, the program's thread takes them.
// A break sets the break request at once, as a signal would, so that the first build stops
// in the middle of a sweep; it is also delivered as an event, since it ends a pause.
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
