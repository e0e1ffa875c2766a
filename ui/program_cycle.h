// The program cycle: start-up, the reseed step, and the endless sweep / display-pass loop,
// with restarts that leave the running loop for good. It ends only by ProgramEnd.
#pragma once

#include "console/console.h"
#include "engine/automaton_state.h"

namespace ruitvlk {

// Lets a caller follow the cycle (the replay tool, tests, the window's statistics). Every
// hook may end the run by calling Console::endProgram.
class CycleObserver {
 public:
  virtual ~CycleObserver() = default;
  // Display pass `pass` (counted from 1 across restarts) has drawn its panel and grid and is
  // about to poll the keyboard.
  virtual void beforeKeyPoll(long /*pass*/) {}
  // Display pass `pass` has carried out its key command, if any, and has not ended the
  // program; what follows is a sweep or, after a restart, the screen clear of reseed.
  virtual void afterPass(long /*pass*/) {}
  // A sweep has run to its end; `sweeps` counts them from the start of the run.
  virtual void afterSweep(long /*sweeps*/) {}
};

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
