#include "ui/program_cycle.h"

#include "engine/random_seeding.h"
#include "engine/ring_sweep.h"
#include "ui/control_panel.h"
#include "ui/grid_drawing.h"
#include "ui/key_commands.h"

namespace ruitvlk {
namespace {

class Cycle {
 public:
  Cycle(Console& console, AutomatonState& state, CycleObserver& observer)
      : console_(console), state_(state), observer_(observer) {}

  void startUp() {
    console_.seedFromClock();
    console_.setGraphicsMode();
    layout_ = setGridWindow(console_);
    setStartValues(state_, static_cast<float>(console_.nextRandom()));
  }

  // One reseed and the sweep loop after it; returns when a key command restarts.
  void runUntilRestart() {
    console_.clearScreen();
    seedGrid(
        state_, [this] { return console_.nextRandom(); }, console_.stepCheck());
    if (displayPass()) {
      return;
    }
    for (;;) {
      runSweep(state_, console_.stepCheck());
      observer_.afterSweep(++sweeps_);
      if (displayPass()) {
        return;
      }
    }
  }

 private:
  // Returns true when the pass's key command restarts the cycle.
  bool displayPass() {
    drawPanel(console_, state_);
    drawGrid(console_, layout_, state_.grid, console_.stepCheck());
    console_.passComplete();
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

}  // namespace

void runProgram(Console& console, AutomatonState& state, CycleObserver& observer) {
  Cycle cycle(console, state, observer);
  cycle.startUp();
  // A restart returns here and begins again at reseed: nothing of the abandoned loop is
  // left on the stack.
  for (;;) {
    cycle.runUntilRestart();
  }
}

}  // namespace ruitvlk
