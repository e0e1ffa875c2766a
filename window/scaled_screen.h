// Draws the software screen into a window's pixels, scaled sharply by the largest whole factor
// that fits, or shrunk to fit a window smaller than the screen, and centred between black
// bars; pure, so that it is tested without a window.
#pragma once

#include <array>
#include <cstdint>

#include "console/framebuffer.h"
#include "console/palette.h"

namespace ruitvlk {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where the screen lands in a window of `width` x `height` pixels. The whole screen always
// shows: in a window smaller than the screen, shrunk to the largest area of the screen's
// shape that fits, each of whose pixels shows the screen pixel under its centre, so that the
// panel is never cut off.
struct ScreenPlacement {
  int scale = 1;   // the whole factor; 0 where the screen is shrunk
  PixelRect area;  // the window pixels the screen covers
};
ScreenPlacement placeScreen(int width, int height);

// A window's pixels: `bytesPerPixel` bytes each (2 or 4; other sizes are not drawn), in rows
// `pitch` bytes apart.
struct WindowPixels {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int bytesPerPixel = 0;
};

bool isSupportedPixelSize(int bytesPerPixel);

// Each colour number's pixel value in the window's format. Colour 0 is black and also paints
// the bars.
using PixelPalette = std::array<std::uint32_t, kColourCount>;

// Fills the screen's area. A colour number counts by its low four bits, as the 16-colour
// screen knows no others, so no framebuffer value reads past the palette.
void drawScreen(const Framebuffer& screen, const PixelPalette& palette, const WindowPixels& window);
// Paints every pixel outside the screen's area black.
void drawBars(const PixelPalette& palette, const WindowPixels& window);

}  // namespace ruitvlk
