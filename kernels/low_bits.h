// The low four bits of each 16-bit cell as one byte, as the grid's colours are taken from its
// cells. The browser has no form of this that its compiler finds on its own in few steps, so
// the loop has a vector form there; the plain form below is the same taking, cell by cell.
#pragma once

#include <cstdint>

namespace ruitvlk {

// out[i] = the low four bits of cells[i], for i < count. The two must not overlap.
void takeLowFourBits(const std::int16_t* cells, std::uint8_t* out, int count);

// Told that the arrays do not overlap, and given a whole number of 16-cell blocks first, the
// compiler does most of it sixteen cells a step: at -O2 (the normal build) it vectorises only
// a loop that needs no scalar remainder, so a single loop over `count` stays cell by cell.
inline void takeLowFourBitsPlain(const std::int16_t* __restrict cells, std::uint8_t* __restrict out,
                                 int count) {
  const int blocks = count / 16 * 16;
  int i = 0;
  for (; i < blocks; ++i) {
    out[i] = static_cast<std::uint8_t>(cells[i] & 0x0F);
  }
  for (; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>(cells[i] & 0x0F);
  }
}

}  // namespace ruitvlk
