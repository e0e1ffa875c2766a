#include "program/program_cycle.h"

#include <optional>
#include <type_traits>

#include "engine/random_seeding.h"
#include "engine/ring_sweep.h"
#include "engine/sweep_memory.h"
#include "program/display_pass.h"
#include "program/grid_drawing.h"

namespace ruitvlk {
namespace {

// One cycle for both kinds of run; what is not shown is left out at compile time, so that the
// unshown sweep carries no break check at all.
template <Showing kShowing>
class Cycle {
 public:
  // The start-up, before the first reseed: the clock seeds the random source, the graphics
  // mode and the grid window are set, and the settings get their start values.
  Cycle(Console& console, AutomatonState& state, CycleObserver& observer)
      : console_(console), state_(state), observer_(observer) {
    console_.seedFromClock();
    GridLayout layout;
    if constexpr (kShows) {
      console_.setGraphicsMode();
      layout = setGridWindow(console_);
    }
    setStartValues(state_, static_cast<float>(console_.nextRandom()));
    if constexpr (kShows) {
      pass_.emplace(console_, layout, observer_);
    } else {
      pass_.emplace(console_, observer_);
    }
  }

  // One reseed and the sweep loop after it; returns when a key command restarts.
  void runUntilRestart() {
    if constexpr (kShows) {
      console_.clearScreen();
    }
    seedGrid(
        state_, [this] { return console_.nextRandom(); }, stepCheck());
    if (displayPass()) {
      return;
    }
    for (;;) {
      runSweep(state_, memory_, stepCheck());
      observer_.afterSweep(++sweeps_);
      if (displayPass()) {
        return;
      }
    }
  }

 private:
  static constexpr bool kShows = kShowing == Showing::Screen;

  auto stepCheck() {
    if constexpr (kShows) {
      return console_.stepCheck();
    } else {
      return NoCheck{};
    }
  }

  // Returns true when the pass's key command restarts the cycle.
  bool displayPass() { return pass_->run(state_); }

  Console& console_;
  AutomatonState& state_;
  CycleObserver& observer_;
  // Unshown, a display pass is its key poll alone.
  std::optional<std::conditional_t<kShows, DisplayPass, KeyPass>> pass_;
  SweepMemory memory_;
  long sweeps_ = 0;
};

template <Showing kShowing>
[[noreturn]] void run(Console& console, AutomatonState& state, CycleObserver& observer) {
  Cycle<kShowing> cycle(console, state, observer);
  // A restart returns here and begins again at reseed: nothing of the abandoned loop is
  // left on the stack.
  for (;;) {
    cycle.runUntilRestart();
  }
}

}  // namespace

void runProgram(Console& console, AutomatonState& state, CycleObserver& observer, Showing showing) {
  if (showing == Showing::Screen) {
    run<Showing::Screen>(console, state, observer);
  }
  run<Showing::Nothing>(console, state, observer);
}

}  // namespace ruitvlk
