// Holds a window run to at most a given number of generations a second by sleeping before
// each key poll, so that a person can follow the automaton step by step. A generation that
// comes late starts the beat again rather than letting the next ones catch up in a burst.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace ruitvlk {

// The time and the sleep that a GenerationPacer goes by: the steady clock's unless a test
// gives its own.
struct PaceTime {
  using Clock = std::chrono::steady_clock;
  std::function<Clock::time_point()> now = Clock::now;
  std::function<void(Clock::time_point)> sleepUntil = [](Clock::time_point until) {
    std::this_thread::sleep_until(until);
  };
};

class GenerationPacer {
 public:
  using Clock = PaceTime::Clock;
  static constexpr int kMinRate = 1;
  static constexpr int kMaxRate = 100'000;

  explicit GenerationPacer(int generationsPerSecond, PaceTime time = {});

  // Sleeps until this generation's turn has come; the first generation does not wait.
  void awaitTurn();

 private:
  PaceTime time_;
  Clock::duration period_;
  Clock::time_point nextTurn_{};
};

}  // namespace ruitvlk
