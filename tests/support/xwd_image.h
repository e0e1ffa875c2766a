// Reads the window dumps that xwd writes (X Window Dump, ZPixmap of a TrueColor visual) into
// plain 24-bit RGB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruitvlk::window_test {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows from the top

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Nothing, with the reason in `error`, for a dump that is cut short or of another kind.
std::optional<RgbImage> parseXwd(std::string_view dump, std::string& error);

}  // namespace ruitvlk::window_test
