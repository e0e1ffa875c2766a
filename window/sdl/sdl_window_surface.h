// Shows a display pass in an SDL window by drawing it by hand into the window's own pixels
// (shared memory under X11), scaled sharply by a whole factor between black bars.
#pragma once

#include <cstdint>
#include <string>

#include "console/framebuffer.h"
#include "window/scaled_screen.h"

struct SDL_Window;

namespace ruitvlk {

// Checks that SDL can give the window pixels that drawScreen draws; false, with `error` set
// to one line, when it cannot.
bool canDrawWindowPixels(SDL_Window* window, std::string& error);

class SdlWindowSurface {
 public:
  // Draws and sends only the screen's area, unless `whole` or the window's pixels are new (the
  // window changed size): then the bars as well.
  void show(SDL_Window* window, const Framebuffer& pass, bool whole);

 private:
  // What the window's pixels were when last drawn, and the palette in their format.
  int width_ = 0;
  int height_ = 0;
  std::uint32_t format_ = 0;
  PixelPalette palette_{};
};

}  // namespace ruitvlk
