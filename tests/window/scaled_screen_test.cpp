#include "window/scaled_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ruitvlk {
namespace {

// Neighbouring pixels differ, and so do pixels 16 apart, so that a shift, a flip or a skipped
// pixel shows. Values above 15 check that only the low four bits count.
Framebuffer patternScreen() {
  Framebuffer screen;
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kScreenWidth; ++column) {
      screen.at(column, row) = static_cast<std::uint8_t>(column * 5 + row * 3 + column / 16 * 7);
    }
  }
  return screen;
}

// Distinct pixel values, none of them 0 nor the filler, so that an unwritten pixel shows.
template <typename Pixel>
PixelPalette patternPalette() {
  PixelPalette palette;
  for (int colour = 0; colour < kColourCount; ++colour) {
    palette[colour] = static_cast<Pixel>(0x1357'2468u + 0x0101'0101u * colour);
  }
  return palette;
}

// A window's pixels with a few spare bytes at the end of each row, as SDL may pad them.
template <typename Pixel>
struct TestWindow {
  static constexpr int kPadding = 3;
  static constexpr Pixel kFiller = static_cast<Pixel>(0xCAFE'BABEu);

  TestWindow(int windowWidth, int windowHeight)
      : width(windowWidth),
        height(windowHeight),
        pixels((windowWidth + kPadding) * windowHeight, kFiller) {}

  WindowPixels view() {
    return {reinterpret_cast<std::uint8_t*>(pixels.data()), width, height,
            static_cast<int>((width + kPadding) * sizeof(Pixel)), static_cast<int>(sizeof(Pixel))};
  }
  Pixel at(int x, int y) const { return pixels[y * (width + kPadding) + x]; }

  int width;
  int height;
  std::vector<Pixel> pixels;
};

// Draws the pattern with its bars into a window of each size and checks every pixel against
// the placement worked out here: the largest whole scale that fits, centred; or, in a window
// smaller than the screen, the largest area of the screen's shape, each pixel showing the
// screen pixel under its centre.
template <typename Pixel>
void checkEveryPixel(int width, int height) {
  SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", " +
               std::to_string(sizeof(Pixel)) + " bytes a pixel");
  const Framebuffer screen = patternScreen();
  const PixelPalette palette = patternPalette<Pixel>();
  TestWindow<Pixel> window(width, height);
  drawScreen(screen, palette, window.view());
  drawBars(palette, window.view());

  const int scale = std::min(width / kScreenWidth, height / kScreenHeight);
  const double factor = scale > 0 ? scale
                                  : std::min(static_cast<double>(width) / kScreenWidth,
                                             static_cast<double>(height) / kScreenHeight);
  const int areaWidth = static_cast<int>(kScreenWidth * factor + 1e-9);
  const int areaHeight = static_cast<int>(kScreenHeight * factor + 1e-9);
  const int left = (width - areaWidth) / 2;
  const int top = (height - areaHeight) / 2;
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width + TestWindow<Pixel>::kPadding; ++x) {
      Pixel expected = TestWindow<Pixel>::kFiller;
      if (x < width) {
        const double column = (x - left + 0.5) * kScreenWidth / areaWidth;
        const double row = (y - top + 0.5) * kScreenHeight / areaHeight;
        const bool inside = x >= left && y >= top && x < left + areaWidth && y < top + areaHeight;
        expected = static_cast<Pixel>(
            inside
                ? palette[screen.at(static_cast<int>(column), static_cast<int>(row)) % kColourCount]
                : palette[0]);
      }
      if (window.at(x, y) != expected && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << window.at(x, y)
                      << ", not " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels wrong in all";
}

TEST(ScaledScreen, FillsTheWindowSharplyBetweenBlackBars) {
  const struct {
    int width;
    int height;
  } sizes[] = {
      {640, 480},    // exactly the screen
      {1280, 960},   // twice, no bars
      {1920, 1080},  // twice, bars on all four sides
      {1500, 1100},  // twice, bars of odd widths
      {1279, 960},   // one pixel short of twice: once, wide bars
      {700, 500},    // once, narrow bars
      {600, 400},    // smaller than the screen: shrunk, bars left and right
      {500, 400},    // shrunk, bars top and bottom
      {320, 240},    // half: every other pixel
      {639, 480},    // one pixel short: shrunk, not cut
      {641, 300},    // wider but lower: shrunk, bars left and right
      {1, 1},
  };
  for (const auto& size : sizes) {
    checkEveryPixel<std::uint32_t>(size.width, size.height);
  }
  checkEveryPixel<std::uint16_t>(1500, 1100);
  checkEveryPixel<std::uint16_t>(641, 479);
}

TEST(ScaledScreen, PlacementNamesTheAreaThatTheScreenCovers) {
  const struct {
    int width;
    int height;
    ScreenPlacement expected;
  } cases[] = {
      {640, 480, {1, {0, 0, 640, 480}}},
      {1500, 1100, {2, {110, 70, 1280, 960}}},
      {1920, 1440, {3, {0, 0, 1920, 1440}}},
      // Smaller than the screen: the whole screen, shrunk.
      {600, 481, {0, {0, 15, 600, 450}}},
      {641, 300, {0, {120, 0, 400, 300}}},
      {0, 0, {0, {0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const ScreenPlacement placement = placeScreen(c.width, c.height);
    EXPECT_EQ(placement.scale, c.expected.scale);
    EXPECT_EQ(placement.area.x, c.expected.area.x);
    EXPECT_EQ(placement.area.y, c.expected.area.y);
    EXPECT_EQ(placement.area.width, c.expected.area.width);
    EXPECT_EQ(placement.area.height, c.expected.area.height);
  }
}

}  // namespace
}  // namespace ruitvlk
