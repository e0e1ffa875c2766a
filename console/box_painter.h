// Boxes painted straight into the framebuffer with fixed-size stores, for boxes 5 or 6 pixels
// wide and high (or parts of them, 2 to 8 pixels wide) whose place on the screen was worked
// out ahead of time. Every row of a box is two stores and no pixel outside the box is written.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "console/framebuffer.h"

namespace ruitvlk {

// Where paintFiveOrSixRows sends the sixth row of a box of five.
using SpareRow = std::uint8_t[8];

// The colour in each byte of a word; like every pixel, only its low four bits.
inline std::uint32_t colourBytes(int colour) {
  return static_cast<std::uint32_t>(colour & 0x0F) * 0x01010101u;
}

// A row of 4 to 8 pixels whose width is known only now: two 4-byte stores that overlap.
inline void paintRow(std::uint8_t* left, int width, std::uint32_t colour) {
  std::memcpy(left, &colour, 4);
  std::memcpy(left + width - 4, &colour, 4);
}

// A row of a width known in advance: 4 bytes, then 1 or 2.
template <int kWidth>
void paintRow(std::uint8_t* left, std::uint32_t colour) {
  static_assert(kWidth == 5 || kWidth == 6);
  std::memcpy(left, &colour, 4);
  std::memcpy(left + 4, &colour, kWidth - 4);
}

// kRows rows of a box `width` wide, from topLeft down.
template <int kRows>
void paintBox(std::uint8_t* topLeft, int width, std::uint32_t colour) {
  [&]<int... kRow>(std::integer_sequence<int, kRow...>) {
    (paintRow(topLeft + kRow * kScreenWidth, width, colour), ...);
  }
  (std::make_integer_sequence<int, kRows>{});
}

// A box kWidth wide and `rows` (5 or 6) high. The sixth row goes to the screen or, for a box
// of five, to `spare`: a store that nobody sees costs less than a branch on heights that
// change from box to box.
template <int kWidth>
void paintFiveOrSixRows(std::uint8_t* topLeft, int rows, std::uint32_t colour, SpareRow& spare) {
  [&]<int... kRow>(std::integer_sequence<int, kRow...>) {
    (paintRow<kWidth>(topLeft + kRow * kScreenWidth, colour), ...);
  }
  (std::make_integer_sequence<int, 5>{});
  paintRow<kWidth>(rows == 6 ? topLeft + 5 * kScreenWidth : spare, colour);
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
