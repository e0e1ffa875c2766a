/*
 * Turns a screen of palette indices into the pixel planes of a video frame. The constructor builds
 * two tables that lead from each frame column and row back to the screen, and both fill methods
 * walk the frame through them. The Y'CbCr fill takes its colours from a table computed once from
 * the standard palette, the B, G, R, 0 fill straight from that palette. Filling changes no member,
 * so one object serves any number of frames.
 */
#include "pictures/video_frames.h"

#include <cmath>

#include "console/palette.h"

namespace ruitvlk {

namespace {

std::uint8_t rounded(double value) {
  // The cast would wrap outside 0..255; limited-range values stay within 16..240.
  return static_cast<std::uint8_t>(std::lround(value));
}

std::array<YuvColour, 16> makePaletteYuv() {
  // ITU-R BT.709: Y' from the weights below, Cb and Cr the scaled colour differences; the
  // limited range puts Y' in 16..235 and Cb, Cr in 16..240 around 128.
  constexpr double kRed = 0.2126;
  constexpr double kBlue = 0.0722;
  constexpr double kGreen = 1 - kRed - kBlue;
  std::array<YuvColour, 16> table{};
  for (int i = 0; i < kColourCount; ++i) {
    const double r = kStandardPalette[i].r / 255.0;
    const double g = kStandardPalette[i].g / 255.0;
    const double b = kStandardPalette[i].b / 255.0;
    const double y = kRed * r + kGreen * g + kBlue * b;
    // The divisors bound each difference to -0.5..0.5: pure blue has b - y = 0.9278, and over
    // 1.8556 that is 0.5, so Cb = 128 + 112 = 240. A grey has b = r = y, which leaves both at 128.
    table[i] = {16 + 219 * y, 128 + 224 * (b - y) / (2 * (1 - kBlue)),
                128 + 224 * (r - y) / (2 * (1 - kRed))};
  }
  return table;
}

}  // namespace

const std::array<YuvColour, 16>& paletteYuv() {
  static const std::array<YuvColour, 16> kTable = makePaletteYuv();
  return kTable;
}

VideoFrameFill::VideoFrameFill(int scale) {
  // At scale 2 the table begins 0, 0, 1, 1; its length is the frame's width.
  for (int x = 0; x < kScreenWidth * scale; ++x) {
    sourceColumn_.push_back(x / scale);
  }
  for (int y = 0; y < kScreenHeight * scale; ++y) {
    sourceRow_.push_back(y / scale);
  }
}

void VideoFrameFill::fillYuv420(const Framebuffer& screen, Plane luma, Plane blue,
                                Plane red) const {
  const auto& yuv = paletteYuv();
  std::array<std::uint8_t, 16> lumaByColour{};
  for (int i = 0; i < kColourCount; ++i) {
    lumaByColour[i] = rounded(yuv[i].y);
  }
  for (int y = 0; y < height(); ++y) {
    const std::uint8_t* source = &screen.pixels[sourceRow_[y] * kScreenWidth];
    std::uint8_t* out = luma.data + static_cast<std::ptrdiff_t>(y) * luma.pitch;
    for (int x = 0; x < width(); ++x) {
      // The mask keeps the index inside the 16 entries whatever the byte holds.
      out[x] = lumaByColour[source[sourceColumn_[x]] & 15];
    }
  }
  for (int y = 0; y < height() / 2; ++y) {
    const std::uint8_t* upper = &screen.pixels[sourceRow_[2 * y] * kScreenWidth];
    const std::uint8_t* lower = &screen.pixels[sourceRow_[2 * y + 1] * kScreenWidth];
    std::uint8_t* cb = blue.data + static_cast<std::ptrdiff_t>(y) * blue.pitch;
    std::uint8_t* cr = red.data + static_cast<std::ptrdiff_t>(y) * red.pitch;
    for (int x = 0; x < width() / 2; ++x) {
      const int left = sourceColumn_[2 * x];
      const int right = sourceColumn_[2 * x + 1];
      double sumBlue = 0;
      double sumRed = 0;
      for (const std::uint8_t colour : {upper[left], upper[right], lower[left], lower[right]}) {
        sumBlue += yuv[colour & 15].cb;
        sumRed += yuv[colour & 15].cr;
      }
      // Rounded only after averaging, so the mean carries a single rounding error. At scale 3,
      // sample 1 covers frame columns 2 and 3, which come from screen columns 0 and 1.
      cb[x] = rounded(sumBlue / 4);
      cr[x] = rounded(sumRed / 4);
    }
  }
}

void VideoFrameFill::fillBgr0(const Framebuffer& screen, Plane pixels) const {
  for (int y = 0; y < height(); ++y) {
    const std::uint8_t* source = &screen.pixels[sourceRow_[y] * kScreenWidth];
    std::uint8_t* out = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.pitch;
    for (int x = 0; x < width(); ++x) {
      const Rgb& colour = kStandardPalette[source[sourceColumn_[x]] & 15];
      out[4 * x] = colour.b;
      out[4 * x + 1] = colour.g;
      out[4 * x + 2] = colour.r;
      out[4 * x + 3] = 0;
    }
  }
}

}  // namespace ruitvlk
