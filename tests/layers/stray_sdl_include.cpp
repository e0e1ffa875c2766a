// Deliberately wrong: the program's core may not see SDL. The build of this file must fail,
// and the test around it checks that it does.
#include <SDL.h>

#include "program/program_cycle.h"

int strayWindowCall() {
  return SDL_Init(0);
}
