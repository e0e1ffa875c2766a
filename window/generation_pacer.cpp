#include "window/generation_pacer.h"

#include <algorithm>
#include <thread>

namespace ruitvlk {

GenerationPacer::GenerationPacer(int generationsPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
              std::clamp(generationsPerSecond, kMinRate, kMaxRate)) {}

void GenerationPacer::awaitTurn() {
  const Clock::time_point now = Clock::now();
  const Clock::time_point turn = std::max(now, nextTurn_);
  if (turn > now) {
    std::this_thread::sleep_until(turn);
  }
  nextTurn_ = turn + period_;
}

}  // namespace ruitvlk
