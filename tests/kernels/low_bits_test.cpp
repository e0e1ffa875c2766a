// This processor's taking of the cells' low four bits against the bits themselves, over whole
// vector steps, a tail, and values whose high bits are set (negative ones too), which a
// narrowing that saturates before masking would get wrong.
#include "kernels/low_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace ruitvlk {
namespace {

TEST(LowBits, EachByteIsTheLowFourBitsOfItsCellAndNothingPastTheCount) {
  std::mt19937 random(5);
  for (const int count : {0, 1, 15, 16, 17, 33, 102 * 102}) {
    std::vector<std::int16_t> cells(static_cast<std::size_t>(count));
    for (std::int16_t& cell : cells) {
      cell = static_cast<std::int16_t>(random());
    }
    if (count > 2) {
      cells[0] = -1;
      cells[1] = 0x7FFF;
      cells[2] = -32768;
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count) + 16, 0xEE);
    takeLowFourBits(cells.data(), out.data(), count);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(out[i], cells[i] & 0x0F) << "cell " << i << " of " << count;
    }
    for (int i = count; i < count + 16; ++i) {
      ASSERT_EQ(out[i], 0xEE) << "past the end, " << i << " of " << count;
    }
  }
}

}  // namespace
}  // namespace ruitvlk
