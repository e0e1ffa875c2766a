// Reads a video file back through FFmpeg's libraries, as a player would show it (its colour
// tags honoured), so that tests can compare each frame with the replay's screens.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/framebuffer.h"

namespace ruitvlk {

struct VideoInfo {
  std::string codec;  // the decoder's name: h264, vp9, ffv1
  int width = 0;
  int height = 0;
  int rateNumerator = 0;  // frames a second, as the stream states it
  int rateDenominator = 1;
  long frames = 0;  // frames decoded
};

// One decoded frame as R, G, B bytes, rows top to bottom without padding.
struct RgbFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* at(int x, int y) const {
    return &bytes[(static_cast<std::size_t>(y) * width + x) * 3];
  }
};

// Decodes every frame in order and hands it to `onFrame` (frame numbers from 0), so that
// only one frame is held at a time. Nothing, with a one-line reason in `error`, for a file
// that cannot be read.
std::optional<VideoInfo> readVideo(const std::string& path,
                                   const std::function<void(long, const RgbFrame&)>& onFrame,
                                   std::string& error);

// How a lossy frame compares with the screen it shows at `scale`: each screen pixel is the
// mean of the frame pixels that show it, matched to the nearest palette colour.
struct VideoLikeness {
  long wrongColours = 0;  // screen pixels whose nearest palette colour is another one
  double meanError = 0;   // per channel, over every screen pixel, in 0..255
};
VideoLikeness compareWithScreen(const RgbFrame& frame, const Framebuffer& screen, int scale);

}  // namespace ruitvlk
