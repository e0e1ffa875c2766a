/*
 * Counts graphics mode switches and serves key events from two queues, typed before scheduled. A
 * poll sees typed events alone; a wait falls through to the scheduled ones.
 */
#include "console/headless_backend.h"

namespace ruitvlk {
namespace {

std::optional<KeyEvent> takeFront(std::deque<KeyEvent>& events) {
  if (events.empty()) {
    return std::nullopt;
  }
  // Moved out first, since pop_front destroys the element.
  KeyEvent front = std::move(events.front());
  events.pop_front();
  return front;
}

}  // namespace

void HeadlessDisplay::enterGraphicsMode() {
  ++calls_.enterGraphicsMode;
  inGraphicsMode_ = true;
}

void HeadlessDisplay::leaveGraphicsMode() {
  ++calls_.leaveGraphicsMode;
  inGraphicsMode_ = false;
}

std::optional<KeyEvent> ScriptedKeySource::nextEvent() {
  return takeFront(typed_);
}

std::optional<KeyEvent> ScriptedKeySource::waitEvent() {
  if (std::optional<KeyEvent> event = takeFront(typed_)) {
    return event;
  }
  return takeFront(scheduled_);
}

}  // namespace ruitvlk
