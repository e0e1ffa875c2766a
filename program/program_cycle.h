// The program cycle: start-up, the reseed step, and the endless sweep / display-pass loop,
// with restarts that leave the running loop for good. It ends only by ProgramEnd.
#pragma once

#include "console/console.h"
#include "engine/automaton_state.h"
#include "program/cycle_observer.h"

namespace ruitvlk {

// Whether a run shows anything. The program shows every display pass. A survey of many runs
// that needs only the grid shows nothing: no mode switch, screen clear, panel or grid, and no
// break check before every cell. Everything else, the random draws, the seeding, the sweeps
// and the key commands with their restarts, runs exactly as when the screen is shown.
enum class Showing { Screen, Nothing };

// Runs the program on the console from start-up. Never returns normally: it ends by
// ProgramEnd, which the caller catches (exit status 0).
[[noreturn]] void runProgram(Console& console, Automaton& state, CycleObserver& observer,
                             Showing showing = Showing::Screen);

// Where a run stands at a key poll: display pass `pass` has drawn its panel and grid and is
// about to poll the keyboard, `sweeps` sweeps after the start. The observer sees both.
struct KeyPollPoint {
  long pass = 1;
  long sweeps = 0;
};

// Runs the program on from a key poll that an earlier run reached, as if it had never stopped
// there. `state` is the automaton state of that key poll; the console's random source and
// keyboard queue must be as they were then. A key poll's screen is its state's panel and grid
// on a cleared screen, so it is drawn again that way, and the cycle goes on at the key poll
// of `from.pass`, which the observer sees as it saw the first time. Never returns normally.
[[noreturn]] void resumeProgram(Console& console, Automaton& state, CycleObserver& observer,
                                KeyPollPoint from, Showing showing = Showing::Screen);

}  // namespace ruitvlk
