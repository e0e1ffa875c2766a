// Parts of boxes, 2 to 8 pixels wide, painted straight into the framebuffer with fixed-size
// stores where their place on the screen was worked out ahead of time. Every row is two
// stores and no pixel outside the part is written.
#pragma once

#include <cstdint>
#include <cstring>

#include "console/framebuffer.h"

namespace ruitvlk {

// The colour in each byte of a word; like every pixel, only its low four bits.
inline std::uint32_t colourBytes(int colour) {
  return static_cast<std::uint32_t>(colour & 0x0F) * 0x01010101u;
}

// A row of 4 to 8 pixels whose width is known only now: two 4-byte stores that overlap.
inline void paintRow(std::uint8_t* left, int width, std::uint32_t colour) {
  std::memcpy(left, &colour, 4);
  std::memcpy(left + width - 4, &colour, 4);
}

// A rectangle 2 to 8 pixels wide and `rows` high, from topLeft down: two stores per row that
// overlap, of four bytes or, below four pixels, of two.
inline void paintPartOfBox(std::uint8_t* topLeft, int width, int rows, std::uint32_t colour) {
  if (width >= 4) [[likely]] {
    for (std::uint8_t* row = topLeft; rows > 0; --rows, row += kScreenWidth) {
      paintRow(row, width, colour);
    }
    return;
  }
  for (std::uint8_t* row = topLeft; rows > 0; --rows, row += kScreenWidth) {
    std::memcpy(row, &colour, 2);
    std::memcpy(row + width - 2, &colour, 2);
  }
}

}  // namespace ruitvlk
