// The program cycle: start-up, the reseed step, and the endless sweep / display-pass loop,
// with restarts that leave the running loop for good. It ends only by ProgramEnd.
#pragma once

#include "console/console.h"
#include "engine/automaton_state.h"
#include "ui/cycle_observer.h"

namespace ruitvlk {

// Runs the program on the console from start-up. Never returns normally: it ends by
// ProgramEnd, which the caller catches (exit status 0).
[[noreturn]] void runProgram(Console& console, AutomatonState& state, CycleObserver& observer);

}  // namespace ruitvlk
