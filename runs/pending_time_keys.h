// The time keys pressed and not yet taken, as a key source holds them between the front end's
// thread and the cycle's: guarded by the source's own lock, except waiting(), which the cycle
// reads without it at every key poll, so that a poll costs one load while none waits.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

#include "runs/time_keys.h"

namespace ruitvlk {

class PendingTimeKeys {
 public:
  // Far more than a person presses between two display passes; beyond it keys are dropped.
  static constexpr std::size_t kCapacity = 64;

  // Under the lock: `key`, and for TimeKey::GoTo the pass it goes to. A GoTo right after a
  // GoTo moves that one instead: a dragged slider sends many, and only the last place counts.
  void push(TimeKey key, long pass = 0);
  // Under the lock: the oldest key waiting; its pass goes to `pass` when given.
  std::optional<TimeKey> pop(long* pass = nullptr);
  // Under the lock: none waits any more.
  void clear();
  // Any thread.
  bool waiting() const { return waiting_.load(std::memory_order_acquire); }

 private:
  std::deque<std::pair<TimeKey, long>> keys_;
  std::atomic<bool> waiting_{false};
};

}  // namespace ruitvlk
