// ruitvlk: the first build in a window, with the 24-bit generator seeded from the time of day
// in hundredths, and a break that stops at once and asks for a key.
#include "app/window_program.h"
#include "console/clock.h"
#include "console/first_build_random.h"

int main(int argc, char** argv) {
  ruitvlk::FirstBuildRandom random(ruitvlk::localMicrosecondsSinceMidnight);
  return ruitvlk::runWindowProgram(argc, argv, {"ruitvlk", random, ruitvlk::firstBuildBreakPolicy});
}
