/*
 * Keeps turns at least one period apart, each counted from the turn before it.
 */
#include "window/generation_pacer.h"

#include <algorithm>
#include <utility>

namespace ruitvlk {

GenerationPacer::GenerationPacer(int generationsPerSecond, PaceTime time)
    : time_(std::move(time)),
      period_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
              std::clamp(generationsPerSecond, kMinRate, kMaxRate)) {}

void GenerationPacer::awaitTurn() {
  const Clock::time_point now = time_.now();
  const Clock::time_point turn = std::max(now, nextTurn_);
  if (turn > now) {
    time_.sleepUntil(turn);
  }
  // At 10 generations a second, a turn due at 100 ms but reached at 250 ms puts the next at 350
  // ms, not 200.
  nextTurn_ = turn + period_;
}

}  // namespace ruitvlk
