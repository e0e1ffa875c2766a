#include "web/page_key_source.h"

#include <utility>

namespace ruitvlk {

void PageKeySource::press(KeyEvent event) {
  {
    const std::lock_guard lock(mutex_);
    if (!open_ || events_.size() >= kCapacity) {
      return;
    }
    events_.push_back(std::move(event));
    waiting_.store(true, std::memory_order_release);
  }
  pressed_.notify_one();
}

void PageKeySource::open() {
  const std::lock_guard lock(mutex_);
  events_.clear();
  waiting_.store(false, std::memory_order_relaxed);
  breakRequest_.clear();
  open_ = true;
}

void PageKeySource::close() {
  const std::lock_guard lock(mutex_);
  open_ = false;
  events_.clear();
  waiting_.store(false, std::memory_order_relaxed);
}

std::optional<KeyEvent> PageKeySource::nextEvent() {
  if (!waiting_.load(std::memory_order_acquire)) {
    return std::nullopt;
  }
  const std::lock_guard lock(mutex_);
  if (events_.empty()) {
    return std::nullopt;
  }
  KeyEvent event = std::move(events_.front());
  events_.pop_front();
  waiting_.store(!events_.empty(), std::memory_order_relaxed);
  return event;
}

std::optional<KeyEvent> PageKeySource::waitEvent() {
  std::unique_lock lock(mutex_);
  pressed_.wait(lock, [&] { return !events_.empty(); });
  KeyEvent event = std::move(events_.front());
  events_.pop_front();
  waiting_.store(!events_.empty(), std::memory_order_relaxed);
  return event;
}

}  // namespace ruitvlk
