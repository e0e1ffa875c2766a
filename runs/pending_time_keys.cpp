/*
 * Each change to the queue is followed by a store to an atomic flag, so that the cycle learns
 * without the lock whether a key waits.
 */
#include "runs/pending_time_keys.h"

namespace ruitvlk {

void PendingTimeKeys::push(TimeKey key, long pass) {
  if (key == TimeKey::GoTo && !keys_.empty() && keys_.back().first == TimeKey::GoTo) {
    keys_.back().second = pass;
  } else if (keys_.size() < kCapacity) {
    keys_.emplace_back(key, pass);
  }
  // Also right when a full queue has dropped the key: 64 others wait then.
  waiting_.store(true, std::memory_order_release);
}

std::optional<TimeKey> PendingTimeKeys::pop(long* pass) {
  if (keys_.empty()) {
    return std::nullopt;
  }
  const auto [key, itsPass] = keys_.front();
  keys_.pop_front();
  waiting_.store(!keys_.empty(), std::memory_order_relaxed);
  if (pass != nullptr) {
    *pass = itsPass;
  }
  return key;
}

void PendingTimeKeys::clear() {
  keys_.clear();
  waiting_.store(false, std::memory_order_relaxed);
}

}  // namespace ruitvlk
