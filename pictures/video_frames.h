// The screen as the pixels of a video frame, scaled up by a whole number with nearest
// neighbour: as 4:2:0 Y'CbCr (BT.709, limited range) for the lossy codecs, or as B, G, R, 0
// bytes for the lossless one. Pure code over plain planes, so that it is tested without FFmpeg.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/framebuffer.h"

namespace ruitvlk {

// One plane: its first byte and the distance in bytes from one row to the next.
struct Plane {
  std::uint8_t* data;
  int pitch;
};

class VideoFrameFill {
 public:
  explicit VideoFrameFill(int scale);

  int width() const { return static_cast<int>(sourceColumn_.size()); }
  int height() const { return static_cast<int>(sourceRow_.size()); }

  // Writes the Y' plane at full size and Cb, Cr at half size in both directions. A chroma
  // sample covers 2 x 2 frame pixels, which at an even scale all come from one screen pixel,
  // so its colour is exact; at an odd scale it is the mean of the pixels it covers.
  void fillYuv420(const Framebuffer& screen, Plane luma, Plane blue, Plane red) const;
  // Writes 4 bytes a pixel: blue, green, red, 0.
  void fillBgr0(const Framebuffer& screen, Plane pixels) const;

 private:
  std::vector<int> sourceColumn_;  // the screen column of each frame column
  std::vector<int> sourceRow_;
};

// The BT.709 limited-range Y', Cb, Cr of each palette colour, unrounded.
struct YuvColour {
  double y;
  double cb;
  double cr;
};
const std::array<YuvColour, 16>& paletteYuv();

}  // namespace ruitvlk
