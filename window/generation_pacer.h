// Holds a window run to at most a given number of generations a second by sleeping before
// each key poll, so that a person can follow the automaton step by step. A generation that
// comes late starts the beat again rather than letting the next ones catch up in a burst.
#pragma once

#include <chrono>

namespace ruitvlk {

class GenerationPacer {
 public:
  static constexpr int kMinRate = 1;
  static constexpr int kMaxRate = 100'000;

  explicit GenerationPacer(int generationsPerSecond);

  // Sleeps until this generation's turn has come; the first generation does not wait.
  void awaitTurn();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration period_;
  Clock::time_point nextTurn_{};
};

}  // namespace ruitvlk
