// ruitvlk2: the second build in a window, with the 31-bit generator seeded from the timer
// ticks since midnight, and a break that ends silently at the next panel text or key taken.
#include "app/window_program.h"
#include "builds/break_policies.h"
#include "builds/clock.h"
#include "builds/second_build_random.h"
#include "builds/start_up_clock.h"

int main(int argc, char** argv) {
  ruitvlk::StartUpClock clock;
  ruitvlk::SecondBuildRandom random(
      [&clock] { return ruitvlk::ticksSinceMidnight(clock.microseconds()); });
  return ruitvlk::runWindowProgram(
      argc, argv, {"ruitvlk2", 2, random, clock, ruitvlk::kSecondBuildBreakPolicy});
}
