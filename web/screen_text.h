// The text the screen shows, read back from its pixels: each 8 x 16 text cell whose ink has
// the shape of a character of the font is that character. The page mirrors it for screen
// readers, which cannot see the canvas; the grid's cells match no character and read as
// spaces.
#pragma once

#include <string>

#include "console/framebuffer.h"

namespace ruitvlk {

// The screen's text rows, top first, each without the spaces around it and with any run of
// spaces inside it shortened to one, one line each; rows without text are left out.
std::string screenText(const Framebuffer& screen);

}  // namespace ruitvlk
