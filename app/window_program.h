// The one main body of both window programs: opens the window, wires the keyboard, the
// signals and the build's parts into the console, and runs the program cycle.
#pragma once

#include "builds/start_up_clock.h"
#include "console/break_request.h"
#include "console/random_source.h"

namespace ruitvlk {

// What tells the two programs apart.
struct WindowBuild {
  const char* programName;  // in messages: "ruitvlk", "ruitvlk2"
  int number;               // 1 or 2, as a recorded session names the build
  // The build's random source, seeded from `clock`.
  RandomSource& random;
  StartUpClock& clock;
  BreakPolicy breakPolicy;
};

// main() of a window program. Returns the exit status: 0 at the end of the program, 1 when no
// window can be opened, 2 for a bad command line.
int runWindowProgram(int argc, char** argv, const WindowBuild& build);

}  // namespace ruitvlk
