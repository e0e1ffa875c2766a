// Reads indexed-colour PNG files back as colour numbers and palette, so that tests and tools
// can compare a written screenshot by content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/palette.h"

namespace ruitvlk {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // one colour number per pixel, rows from the top
  std::vector<Rgb> palette;

  std::uint8_t at(int column, int row) const {
    return pixels[static_cast<std::size_t>(row) * width + column];
  }
};

// Any palette PNG (bit depth 1 to 8, interlaced or not) as one byte per pixel. Empty, with a
// one-line reason in error, for a missing file, a damaged file or an image without a palette.
std::optional<IndexedImage> readIndexedPng(const std::string& path, std::string& error);
std::optional<IndexedImage> readIndexedPng(const std::string& path);

}  // namespace ruitvlk
