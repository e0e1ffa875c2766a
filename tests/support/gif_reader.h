// Reads an animated GIF back through giflib, composing each frame over the ones before it as
// a viewer does, so that tests can compare every frame with a screen by its colour numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/framebuffer.h"
#include "console/palette.h"

namespace ruitvlk {

struct GifFrame {
  Framebuffer screen;  // the whole picture once this frame is drawn
  int left = 0;        // the rectangle the frame itself holds
  int top = 0;
  int width = 0;
  int height = 0;
  int delayHundredths = 0;
};

struct Animation {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  bool loopsForEver = false;
  std::vector<GifFrame> frames;
};

// Nothing, with a one-line reason in `error`, for a file that is not a 640 x 480 GIF.
std::optional<Animation> readAnimation(const std::string& path, std::string& error);

}  // namespace ruitvlk
