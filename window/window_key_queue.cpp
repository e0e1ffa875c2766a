#include "window/window_key_queue.h"

#include <utility>

namespace ruitvlk {

void WindowKeyQueue::press(KeyEvent event) {
  {
    const std::lock_guard lock(mutex_);
    if (events_.size() >= kCapacity) {
      return;
    }
    events_.push_back(std::move(event));
    waiting_.store(true, std::memory_order_release);
  }
  pressed_.notify_one();
}

void WindowKeyQueue::close() {
  {
    const std::lock_guard lock(mutex_);
    if (closed_ || closing_) {
      return;
    }
    closing_ = true;
    waiting_.store(true, std::memory_order_release);
  }
  pressed_.notify_one();
}

std::optional<KeyEvent> WindowKeyQueue::nextEvent() {
  if (!waiting_.load(std::memory_order_acquire)) {
    return std::nullopt;
  }
  const std::lock_guard lock(mutex_);
  return take();
}

std::optional<KeyEvent> WindowKeyQueue::waitEvent() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (std::optional<KeyEvent> event = take()) {
      return event;
    }
    if (breakRequest_.pending()) {
      return breakEvent();
    }
    pressed_.wait_for(lock, kWaitSlice);
  }
}

std::optional<KeyEvent> WindowKeyQueue::take() {
  std::optional<KeyEvent> event;
  if (closing_) {
    closing_ = false;
    closed_ = true;
    event = closeEvent();
  } else if (!events_.empty()) {
    event = std::move(events_.front());
    events_.pop_front();
  }
  waiting_.store(closing_ || !events_.empty(), std::memory_order_relaxed);
  return event;
}

}  // namespace ruitvlk
