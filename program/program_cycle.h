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
[[noreturn]] void runProgram(Console& console, AutomatonState& state, CycleObserver& observer,
                             Showing showing = Showing::Screen);

}  // namespace ruitvlk
