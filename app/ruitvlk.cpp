// ruitvlk: the first build in a window, with the 24-bit generator seeded from the time of day
// in hundredths, and a break that stops at once and asks for a key.
#include "app/window_program.h"
#include "builds/break_policies.h"
#include "builds/first_build_random.h"
#include "builds/start_up_clock.h"

int main(int argc, char** argv) {
  ruitvlk::StartUpClock clock;
  ruitvlk::FirstBuildRandom random([&clock] { return clock.microseconds(); });
  return ruitvlk::runWindowProgram(argc, argv,
                                   {"ruitvlk", 1, random, clock, ruitvlk::kFirstBuildBreakPolicy});
}
