// The one main body of both window programs: opens the window, wires the keyboard, the
// signals and the build's parts into the console, and runs the program cycle.
#pragma once

namespace ruitvlk {

// main() of the window program of build 1 or 2 (its parts come from builds/build_parts.h).
// Returns the exit status: 0 at the end of the program, 1 when no window can be opened, 2 for
// a bad command line.
int runWindowProgram(int argc, char** argv, int buildNumber);

}  // namespace ruitvlk
