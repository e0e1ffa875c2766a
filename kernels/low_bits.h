// The low four bits of each 16-bit cell as one byte, as the grid's colours are taken from its
// cells. The browser has no form of this that its compiler finds on its own in few steps, so
// the loop has a vector form there; the plain form below is the same taking, cell by cell.
#pragma once

#include <cstdint>

namespace ruitvlk {

// out[i] = the low four bits of cells[i], for i < count. The two must not overlap.
void takeLowFourBits(const std::int16_t* cells, std::uint8_t* out, int count);

// Told that the arrays do not overlap, the compiler does most of it several cells a step.
inline void takeLowFourBitsPlain(const std::int16_t* __restrict cells, std::uint8_t* __restrict out,
                                 int count) {
  for (int i = 0; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>(cells[i] & 0x0F);
  }
}

}  // namespace ruitvlk
