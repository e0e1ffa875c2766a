#include "ui/program_cycle.h"

#include "engine/random_seeding.h"
#include "engine/ring_sweep.h"
#include "engine/sweep_memory.h"
#include "ui/display_pass.h"
#include "ui/grid_drawing.h"

namespace ruitvlk {
namespace {

// The start-up, before the first reseed: the clock seeds the random source, the graphics mode
// and the grid window are set, and the settings get their start values.
GridLayout startUp(Console& console, AutomatonState& state) {
  console.seedFromClock();
  console.setGraphicsMode();
  const GridLayout layout = setGridWindow(console);
  setStartValues(state, static_cast<float>(console.nextRandom()));
  return layout;
}

class Cycle {
 public:
  Cycle(Console& console, AutomatonState& state, CycleObserver& observer)
      : console_(console),
        state_(state),
        observer_(observer),
        pass_(console, startUp(console, state), observer) {}

  // One reseed and the sweep loop after it; returns when a key command restarts.
  void runUntilRestart() {
    console_.clearScreen();
    seedGrid(
        state_, [this] { return console_.nextRandom(); }, console_.stepCheck());
    if (pass_.run(state_)) {
      return;
    }
    for (;;) {
      runSweep(state_, memory_, [check = console_.stepCheck()](int) { check(); });
      observer_.afterSweep(++sweeps_);
      if (pass_.run(state_)) {
        return;
      }
    }
  }

 private:
  Console& console_;
  AutomatonState& state_;
  CycleObserver& observer_;
  DisplayPass pass_;
  SweepMemory memory_;
  long sweeps_ = 0;
};

}  // namespace

void runProgram(Console& console, AutomatonState& state, CycleObserver& observer) {
  Cycle cycle(console, state, observer);
  // A restart returns here and begins again at reseed: nothing of the abandoned loop is
  // left on the stack.
  for (;;) {
    cycle.runUntilRestart();
  }
}

}  // namespace ruitvlk
