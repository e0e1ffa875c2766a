// ruitvlk: the first build in a window, with the 24-bit generator seeded from the time of day
// in hundredths, and a break that stops at once and asks for a key.
#include "app/window_program.h"

int main(int argc, char** argv) {
  return ruitvlk::runWindowProgram(argc, argv, 1);
}
