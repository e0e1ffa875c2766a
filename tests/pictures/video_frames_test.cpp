// The screen as video frame pixels: nearest-neighbour scaling, the palette in BT.709 Y'CbCr,
// and the chroma of 2 x 2 frame pixels.
#include "pictures/video_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/palette.h"

namespace {

using ruitvlk::Framebuffer;
using ruitvlk::kScreenHeight;
using ruitvlk::kScreenWidth;

// Every colour in a pattern that differs along both directions, so that a swapped axis, a
// skipped pixel or a wrong scale shows.
Framebuffer pattern() {
  Framebuffer screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      screen.at(x, y) = static_cast<std::uint8_t>((x + 3 * y + x / 7) % 16);
    }
  }
  return screen;
}

TEST(VideoFrames, ThePaletteHasItsBt709LimitedRangeValues) {
  const auto& yuv = ruitvlk::paletteYuv();
  // Black and white at the ends of the range, grey without colour, and the primaries' known
  // values (BT.709 red at full strength is Y' 63, Cb 102, Cr 240).
  EXPECT_NEAR(yuv[0].y, 16, 1e-9);
  EXPECT_NEAR(yuv[15].y, 235, 1e-9);
  for (int grey : {0, 7, 8, 15}) {
    EXPECT_NEAR(yuv[grey].cb, 128, 1e-9) << grey;
    EXPECT_NEAR(yuv[grey].cr, 128, 1e-9) << grey;
  }
  // Colour 12 is (255, 85, 85): a third of white plus two thirds of red.
  EXPECT_NEAR(yuv[12].y, 16 + 219 / 3.0 + (62.56 - 16) * 2 / 3, 0.1);
  EXPECT_NEAR(yuv[12].cr, 128 + (240 - 128) * 2 / 3.0, 0.1);
}

TEST(VideoFrames, EachScreenPixelBecomesAScaleByScaleBlock) {
  const Framebuffer screen = pattern();
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    const ruitvlk::VideoFrameFill fill(scale);
    ASSERT_EQ(fill.width(), kScreenWidth * scale);
    ASSERT_EQ(fill.height(), kScreenHeight * scale);
    const int pitch = fill.width() * 4 + 12;  // rows padded, as FFmpeg's frames are
    std::vector<std::uint8_t> bgr0(static_cast<std::size_t>(pitch) * fill.height());
    fill.fillBgr0(screen, {bgr0.data(), pitch});
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(fill.width() + 8) * fill.height());
    const int chromaPitch = fill.width() / 2 + 8;
    std::vector<std::uint8_t> cb(static_cast<std::size_t>(chromaPitch) * fill.height() / 2);
    std::vector<std::uint8_t> cr(cb.size());
    fill.fillYuv420(screen, {luma.data(), fill.width() + 8}, {cb.data(), chromaPitch},
                    {cr.data(), chromaPitch});
    const auto& yuv = ruitvlk::paletteYuv();
    for (int y = 0; y < fill.height(); ++y) {
      for (int x = 0; x < fill.width(); ++x) {
        const int colour = screen.at(x / scale, y / scale);
        const auto& rgb = ruitvlk::kStandardPalette[colour];
        const std::uint8_t* pixel = &bgr0[static_cast<std::size_t>(y) * pitch + 4 * x];
        ASSERT_TRUE(pixel[0] == rgb.b && pixel[1] == rgb.g && pixel[2] == rgb.r && pixel[3] == 0)
            << "(" << x << ", " << y << ")";
        ASSERT_EQ(luma[static_cast<std::size_t>(y) * (fill.width() + 8) + x],
                  std::lround(yuv[colour].y));
      }
    }
    // A chroma sample is the mean over its 2 x 2 frame pixels: one screen pixel's own colour
    // at an even scale, a blend where an odd scale makes it straddle two.
    for (int y = 0; y < fill.height() / 2; ++y) {
      for (int x = 0; x < fill.width() / 2; ++x) {
        double blue = 0;
        double red = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const int colour = screen.at((2 * x + dx) / scale, (2 * y + dy) / scale);
            blue += yuv[colour].cb / 4;
            red += yuv[colour].cr / 4;
          }
        }
        ASSERT_EQ(cb[static_cast<std::size_t>(y) * chromaPitch + x], std::lround(blue));
        ASSERT_EQ(cr[static_cast<std::size_t>(y) * chromaPitch + x], std::lround(red));
      }
    }
  }
}

}  // namespace
