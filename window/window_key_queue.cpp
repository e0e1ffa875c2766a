/*
 * Passes keys from the window's thread to the cycle's thread. Ordinary events and time keys wait
 * in separate queues under one mutex and share one condition variable. The closing flag stands
 * outside the event queue, so a full queue cannot drop a close. The blocking waits sleep in short
 * slices and look at the break request again after each.
 */
#include "window/window_key_queue.h"

#include <algorithm>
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

void WindowKeyQueue::pressTimeKey(TimeKey key) {
  {
    const std::lock_guard lock(mutex_);
    timeKeys_.push(key);
  }
  pressed_.notify_one();
}

void WindowKeyQueue::close() {
  {
    const std::lock_guard lock(mutex_);
    // Closing again has no effect, whether the first Close still waits or was already taken.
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
  // Declared before the lock, so it is destroyed after it: the listener hears both calls with the
  // mutex free, on every return path.
  struct WaitNotice {
    const std::function<void(bool)>& listener;
    explicit WaitNotice(const std::function<void(bool)>& heard) : listener(heard) {
      if (listener) {
        listener(true);
      }
    }
    ~WaitNotice() {
      if (listener) {
        listener(false);
      }
    }
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;
  } notice(waitListener_);
  std::unique_lock lock(mutex_);
  for (;;) {
    if (keyInPause_ && timeKeys_.waiting()) {
      // It takes the time keys itself, and may wait for more.
      lock.unlock();
      // The callback takes keys through methods that lock the same mutex, which is not recursive;
      // holding it here would deadlock.
      keyInPause_();
      lock.lock();
      continue;
    }
    if (std::optional<KeyEvent> event = take()) {
      return event;
    }
    // Looked at only once the queue is empty, so keys already queued are delivered before the
    // break.
    if (breakRequest_.pending()) {
      return breakEvent();
    }
    pressed_.wait_for(lock, kWaitSlice);
  }
}

void WindowKeyQueue::takeTimeKeys(std::function<void()> keyInPause) {
  keyInPause_ = std::move(keyInPause);
}

std::optional<TimeKey> WindowKeyQueue::takeTimeKey() {
  if (!timeKeys_.waiting()) {
    return std::nullopt;
  }
  const std::lock_guard lock(mutex_);
  return timeKeys_.pop();
}

std::optional<TimeKey> WindowKeyQueue::waitTimeKey() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (std::optional<TimeKey> key = timeKeys_.pop()) {
      return key;
    }
    if (ending()) {
      return std::nullopt;
    }
    pressed_.wait_for(lock, kHeldSlice);
  }
}

bool WindowKeyQueue::ending() const {
  // The whole queue is searched, as a Break may stand behind ordinary keys that nobody takes
  // during this wait.
  return closing_ || breakRequest_.pending() ||
         std::any_of(events_.begin(), events_.end(), [](const KeyEvent& event) {
           return event.kind == KeyEvent::Kind::Close || event.kind == KeyEvent::Kind::Break;
         });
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
  // With two keys queued, taking a Close leaves this true; it turns false when the second key is
  // taken.
  waiting_.store(closing_ || !events_.empty(), std::memory_order_relaxed);
  return event;
}

}  // namespace ruitvlk
