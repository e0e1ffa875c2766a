// The transposition of this processor and the plain one both turn rows into columns, scaled,
// and leave every byte around the block as it was.
#include "kernels/byte_transpose.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace ruitvlk {
namespace {

TEST(ByteTranspose, RowsBecomeScaledColumnsAndNothingAroundTheBlockIsWritten) {
  // Strides wider than the block, and unlike, as the sweep's grids have them.
  constexpr std::ptrdiff_t kSrcStride = 21;
  constexpr std::ptrdiff_t kDstStride = 19;
  constexpr std::uint8_t kUntouched = 0xEE;
  std::mt19937 random(3);
  std::vector<std::uint8_t> src(16 * kSrcStride);
  for (std::uint8_t& byte : src) {
    byte = static_cast<std::uint8_t>(random() % 8);
  }
  for (const auto transpose : {&transposeBlock16, &transposeBlock16Plain}) {
    std::vector<std::uint8_t> dst(16 * kDstStride, kUntouched);
    transpose(src.data(), kSrcStride, dst.data(), kDstStride, 32);
    for (std::ptrdiff_t k = 0; k < 16; ++k) {
      for (std::ptrdiff_t i = 0; i < kDstStride; ++i) {
        const int expected = i < 16 ? src[i * kSrcStride + k] * 32 : kUntouched;
        ASSERT_EQ(dst[k * kDstStride + i], expected)
            << (transpose == &transposeBlock16 ? "this processor's form" : "plain form")
            << " column " << k << " row " << i;
      }
    }
  }
}

}  // namespace
}  // namespace ruitvlk
