#include "ui/program_cycle.h"

#include "engine/random_seeding.h"
#include "engine/ring_sweep.h"
#include "ui/control_panel.h"
#include "ui/grid_drawing.h"
#include "ui/key_commands.h"

namespace ruitvlk {
namespace {

// One cycle for both kinds of run; what is not shown is left out at compile time, so that the
// unshown sweep carries no break check at all.
template <Showing kShowing>
class Cycle {
 public:
  Cycle(Console& console, AutomatonState& state, CycleObserver& observer)
      : console_(console), state_(state), observer_(observer) {}

  void startUp() {
    console_.seedFromClock();
    if constexpr (kShows) {
      console_.setGraphicsMode();
      layout_ = setGridWindow(console_);
    }
    setStartValues(state_, static_cast<float>(console_.nextRandom()));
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
      runSweep(state_, stepCheck());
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
      return [] {};
    }
  }

  // Returns true when the pass's key command restarts the cycle.
  bool displayPass() {
    if constexpr (kShows) {
      drawPanel(console_, state_);
      drawGrid(console_, layout_, state_.grid, console_.stepCheck());
      console_.passComplete();
    }
    const long pass = ++passes_;
    observer_.beforeKeyPoll(pass);
    const bool restart = handleKey(console_, state_);
    observer_.afterPass(pass);
    return restart;
  }

  Console& console_;
  AutomatonState& state_;
  CycleObserver& observer_;
  GridLayout layout_;
  long passes_ = 0;
  long sweeps_ = 0;
};

template <Showing kShowing>
[[noreturn]] void run(Console& console, AutomatonState& state, CycleObserver& observer) {
  Cycle<kShowing> cycle(console, state, observer);
  cycle.startUp();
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
