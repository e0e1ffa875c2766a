// ruitvlk2: the second build in a window, with the 31-bit generator seeded from the timer
// ticks since midnight, and a break that ends silently at the next panel text or key taken.
#include "app/window_program.h"

int main(int argc, char** argv) {
  return ruitvlk::runWindowProgram(argc, argv, 2);
}
