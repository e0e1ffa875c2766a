/*
 * Two queues under one mutex carry the page's input to the program's thread: key events and time
 * keys, each with an atomic flag that lets a poll find its queue empty without locking. Presses
 * are taken only between open() and close(), and they wake the one condition variable on which
 * waitEvent() and waitTimeKey() both sleep. In a pause, waitEvent() lets the registered handler
 * deal with time keys before it returns an event.
 */
#include "web/page_key_source.h"

#include <algorithm>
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

void PageKeySource::pressTimeKey(TimeKey key, long pass) {
  {
    const std::lock_guard lock(mutex_);
    if (!open_) {
      return;
    }
    // A slider dragged sends many; only the last place waiting counts.
    if (key == TimeKey::GoTo && !timeKeys_.empty() && timeKeys_.back().first == TimeKey::GoTo) {
      // Drags to 10, 20 and 30 in a row leave one entry, for 30; another time key in between
      // starts a new entry.
      timeKeys_.back().second = pass;
    } else if (timeKeys_.size() < kCapacity) {
      timeKeys_.emplace_back(key, pass);
    }
    timeKeysWaiting_.store(true, std::memory_order_release);
  }
  pressed_.notify_one();
}

void PageKeySource::open() {
  const std::lock_guard lock(mutex_);
  events_.clear();
  waiting_.store(false, std::memory_order_relaxed);
  timeKeys_.clear();
  timeKeysWaiting_.store(false, std::memory_order_relaxed);
  breakRequest_.clear();
  open_ = true;
}

void PageKeySource::close() {
  const std::lock_guard lock(mutex_);
  open_ = false;
  events_.clear();
  waiting_.store(false, std::memory_order_relaxed);
  timeKeys_.clear();
  timeKeysWaiting_.store(false, std::memory_order_relaxed);
  keyInPause_ = nullptr;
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
  // Relaxed is enough: the flag changes only under the lock, and a reader that sees it set locks
  // and checks the queue again.
  waiting_.store(!events_.empty(), std::memory_order_relaxed);
  return event;
}

std::optional<KeyEvent> PageKeySource::waitEvent() {
  std::unique_lock lock(mutex_);
  for (;;) {
    pressed_.wait(lock, [&] { return !events_.empty() || (keyInPause_ && !timeKeys_.empty()); });
    // Time keys go first even when an event is queued. The handler runs unlocked because
    // takeTimeKey() and waitTimeKey() lock this same mutex.
    if (events_.empty() || (keyInPause_ && !timeKeys_.empty())) {
      // It takes the time keys itself, and may wait for more.
      lock.unlock();
      keyInPause_();
      lock.lock();
      continue;
    }
    break;
  }
  KeyEvent event = std::move(events_.front());
  events_.pop_front();
  waiting_.store(!events_.empty(), std::memory_order_relaxed);
  return event;
}

std::optional<TimeKey> PageKeySource::takeTimeKey() {
  if (!timeKeysWaiting_.load(std::memory_order_acquire)) {
    return std::nullopt;
  }
  const std::lock_guard lock(mutex_);
  return popTimeKey();
}

std::optional<TimeKey> PageKeySource::waitTimeKey() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (std::optional<TimeKey> key = popTimeKey()) {
      return key;
    }
    // Checked only once the time keys have run out. The break is looked at, not removed, so
    // nextEvent() or waitEvent() still delivers it.
    const bool ending = !open_ || breakRequest_.pending() ||
                        std::any_of(events_.begin(), events_.end(), [](const KeyEvent& event) {
                          return event.kind == KeyEvent::Kind::Break;
                        });
    if (ending) {
      return std::nullopt;
    }
    pressed_.wait(lock);
  }
}

std::optional<TimeKey> PageKeySource::popTimeKey() {
  if (timeKeys_.empty()) {
    return std::nullopt;
  }
  const auto [key, pass] = timeKeys_.front();
  timeKeys_.pop_front();
  // Overwritten by each key taken, so goToPass() belongs to the latest one.
  goToPass_ = pass;
  timeKeysWaiting_.store(!timeKeys_.empty(), std::memory_order_relaxed);
  return key;
}

}  // namespace ruitvlk
