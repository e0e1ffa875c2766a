#include "web/page_pace.h"

namespace ruitvlk {

void PagePace::setRate(int passesPerSecond) {
  {
    const std::lock_guard lock(mutex_);
    period_ =
        passesPerSecond > 0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / passesPerSecond
            : Clock::duration{};
    // The new pace takes over from the next pass, not at the end of a long old turn.
    nextTurn_ = Clock::time_point{};
    updateFree();
  }
  changed_.notify_all();
}

void PagePace::setHeld(bool held) {
  {
    const std::lock_guard lock(mutex_);
    held_ = held;
    updateFree();
  }
  changed_.notify_all();
}

void PagePace::restart() {
  const std::lock_guard lock(mutex_);
  nextTurn_ = Clock::time_point{};
}

void PagePace::awaitTurnSlowly() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !held_; });
    if (period_ == Clock::duration{}) {
      return;
    }
    const Clock::time_point now = Clock::now();
    if (nextTurn_ == Clock::time_point{} || now >= nextTurn_) {
      // The first pass, or a late one: this turn is now.
      nextTurn_ = now + period_;
      return;
    }
    // Woken early by a change of pace or a hold: look again.
    if (changed_.wait_until(lock, nextTurn_) == std::cv_status::timeout && !held_) {
      nextTurn_ += period_;
      return;
    }
  }
}

}  // namespace ruitvlk
