// Reads the software screen back out of a picture of the window: finds the whole-factor
// scaling and the black bars, checks that every screen pixel shows as one sharp block of a
// palette colour, and gives the colour numbers.
#pragma once

#include <optional>
#include <string>

#include "console/framebuffer.h"
#include "tests/support/xwd_image.h"

namespace ruitvlk::window_test {

// Nothing, with the first pixel that does not fit in `error`, when the picture is not the
// screen scaled by a whole factor in the standard palette.
std::optional<Framebuffer> screenFromWindow(const RgbImage& image, std::string& error);

}  // namespace ruitvlk::window_test
