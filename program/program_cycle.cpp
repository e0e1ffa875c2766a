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
  Cycle(Console& console, Automaton& state, CycleObserver& observer)
      : console_(console), state_(state), observer_(observer) {
    console_.seedFromClock();
    const GridLayout layout = enterGraphicsMode();
    setStartValues(state_, static_cast<float>(console_.nextRandom()));
    makePass(layout, 0);
  }

  // A run resumed at a key poll of an earlier one: no start-up, and the passes and sweeps
  // counted on from there.
  Cycle(Console& console, Automaton& state, CycleObserver& observer, KeyPollPoint from)
      : console_(console), state_(state), observer_(observer), sweeps_(from.sweeps) {
    makePass(enterGraphicsMode(), from.pass - 1);
  }

  // Where the loop is entered: at reseed, or at the key poll of a resumed run.
  enum class Entry { Reseed, KeyPoll };

  // One reseed (or the resumed pass) and the sweep loop after it; returns when a key command
  // restarts.
  void runUntilRestart(Entry entry = Entry::Reseed) {
    if constexpr (kShows) {
      console_.clearScreen();
    }
    if (entry == Entry::Reseed) {
      seedGrid(
          state_, [this] { return console_.nextRandom(); }, stepCheck());
    }
    // The resumed pass draws its panel and grid anew on the cleared screen.
    if (displayPass()) {
      return;
    }
    for (;;) {
      sweepGrid(state_, memory_, stepCheck());
      observer_.afterSweep(++sweeps_);
      if (displayPass()) {
        return;
      }
    }
  }

 private:
  static constexpr bool kShows = kShowing == Showing::Screen;

  GridLayout enterGraphicsMode() {
    if constexpr (kShows) {
      console_.setGraphicsMode();
      return setGridWindow(console_);
    } else {
      return {};
    }
  }

  void makePass(const GridLayout& layout, long passesBefore) {
    if constexpr (kShows) {
      pass_.emplace(console_, layout, observer_, passesBefore);
    } else {
      pass_.emplace(console_, observer_, passesBefore);
    }
  }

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
  Automaton& state_;
  CycleObserver& observer_;
  // Unshown, a display pass is its key poll alone.
  std::optional<std::conditional_t<kShows, DisplayPass, KeyPass>> pass_;
  SweepMemory memory_;
  long sweeps_ = 0;
};

// A restart returns here and begins again at reseed: nothing of the abandoned loop is left
// on the stack.
template <Showing kShowing>
[[noreturn]] void runOn(Cycle<kShowing>& cycle) {
  for (;;) {
    cycle.runUntilRestart();
  }
}

template <Showing kShowing>
[[noreturn]] void run(Console& console, Automaton& state, CycleObserver& observer) {
  Cycle<kShowing> cycle(console, state, observer);
  runOn(cycle);
}

template <Showing kShowing>
[[noreturn]] void resume(Console& console, Automaton& state, CycleObserver& observer,
                         KeyPollPoint from) {
  Cycle<kShowing> cycle(console, state, observer, from);
  cycle.runUntilRestart(Cycle<kShowing>::Entry::KeyPoll);
  runOn(cycle);
}

}  // namespace

void runProgram(Console& console, Automaton& state, CycleObserver& observer, Showing showing) {
  if (showing == Showing::Screen) {
    run<Showing::Screen>(console, state, observer);
  }
  run<Showing::Nothing>(console, state, observer);
}

void resumeProgram(Console& console, Automaton& state, CycleObserver& observer, KeyPollPoint from,
                   Showing showing) {
  if (showing == Showing::Screen) {
    resume<Showing::Screen>(console, state, observer, from);
  }
  resume<Showing::Nothing>(console, state, observer, from);
}

}  // namespace ruitvlk
