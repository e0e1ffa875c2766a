// The page's hold on the program's thread: at most a chosen number of display passes a second
// (the pace control, the `rate` URL parameter), and no pass at all while the page is hidden.
// The program waits before each key poll, so that a pass shows for its whole turn and the keys
// typed meanwhile act at once; what it computes does not depend on when it runs.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ruitvlk {

class PagePace {
 public:
  // The bounds of the window's --rate.
  static constexpr int kMinRate = 1;
  static constexpr int kMaxRate = 100'000;

  // The page's thread. 0: as fast as the machine runs.
  void setRate(int passesPerSecond);
  void setHeld(bool held);

  // The program's thread, before each key poll: waits while the page is hidden and until this
  // pass's turn has come. A pass that comes late starts the beat again rather than letting the
  // next ones catch up in a burst.
  void awaitTurn() {
    if (free_.load(std::memory_order_acquire)) [[likely]] {
      return;
    }
    awaitTurnSlowly();
  }

  // The program's thread: a new run starts on the beat.
  void restart();

 private:
  using Clock = std::chrono::steady_clock;
  void awaitTurnSlowly();
  void updateFree() {
    free_.store(!held_ && period_ == Clock::duration{}, std::memory_order_release);
  }

  // Neither a pace nor a hold: a pass costs one atomic load.
  std::atomic<bool> free_{true};
  std::mutex mutex_;
  std::condition_variable changed_;
  Clock::duration period_{};
  Clock::time_point nextTurn_{};
  bool held_ = false;
};

}  // namespace ruitvlk
