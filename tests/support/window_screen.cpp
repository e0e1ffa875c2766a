/*
 * Works out where the screen must lie from the picture's size alone, then visits every window
 * pixel once, row by row. A pixel outside that rectangle has to be black; one inside is turned
 * into a colour number and stored or compared with its block. The first pixel that breaks a rule
 * ends the reading.
 */
#include "tests/support/window_screen.h"

#include <algorithm>
#include <cstdio>

#include "console/palette.h"

namespace ruitvlk::window_test {

namespace {

// Packs each palette entry as 0xRRGGBB and wants an exact match, so a blended shade has no number.
std::optional<int> colourNumber(std::uint32_t rgb) {
  for (int colour = 0; colour < kColourCount; ++colour) {
    const Rgb& entry = kStandardPalette[colour];
    if (rgb == ((std::uint32_t{entry.r} << 16) | (std::uint32_t{entry.g} << 8) | entry.b)) {
      return colour;
    }
  }
  return std::nullopt;
}

std::string describePixel(const char* what, int x, int y, std::uint32_t rgb) {
  char text[96];
  std::snprintf(text, sizeof text, "%s at window pixel (%d, %d): #%06X", what, x, y, rgb);
  return text;
}

}  // namespace

std::optional<Framebuffer> screenFromWindow(const RgbImage& image, std::string& error) {
  // As the renderer does it: the largest whole factor that fits, at least 1, centred.
  const int scale = std::max(1, std::min(image.width / kScreenWidth, image.height / kScreenHeight));
  // A 1024 x 768 window gives factor 1, with bars of 192 pixels at the left and 144 at the top.
  const int left = (image.width - kScreenWidth * scale) / 2;
  const int top = (image.height - kScreenHeight * scale) / 2;
  if (left < 0 || top < 0) {
    error = "the window (" + std::to_string(image.width) + " x " + std::to_string(image.height) +
            ") is smaller than the screen";
    return std::nullopt;
  }
  Framebuffer screen;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t rgb = image.at(x, y);
      const int column = (x - left) / scale;
      const int row = (y - top) / scale;
      // The tests against `left` and `top` are needed because division rounds towards zero: at
      // factor 2 the pixel just left of the screen gives -1 / 2 = 0, which looks like column 0.
      const bool inside = x >= left && y >= top && column < kScreenWidth && row < kScreenHeight;
      if (!inside) {
        if (rgb != 0) {
          error = describePixel("a bar is not black", x, y, rgb);
          return std::nullopt;
        }
        continue;
      }
      const std::optional<int> colour = colourNumber(rgb);
      if (!colour) {
        error = describePixel("not a palette colour", x, y, rgb);
        return std::nullopt;
      }
      // Going down and rightwards, the scan meets a block's top left pixel first, so its colour is
      // stored before the others are compared with it.
      const bool firstOfBlock = (x - left) % scale == 0 && (y - top) % scale == 0;
      if (firstOfBlock) {
        screen.at(column, row) = static_cast<std::uint8_t>(*colour);
      } else if (screen.at(column, row) != *colour) {
        error = describePixel("a scaled pixel is not sharp", x, y, rgb);
        return std::nullopt;
      }
    }
  }
  return screen;
}

}  // namespace ruitvlk::window_test
