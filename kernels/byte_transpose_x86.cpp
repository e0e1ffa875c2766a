// On x86-64 a block is four rounds of SSE2 unpacks (bytes, pairs, fours, eights), which the
// baseline instruction set promises, and one 16-bit multiply a column for the factor (exact
// while no product leaves its byte).
#include <emmintrin.h>

#include "kernels/byte_transpose.h"

namespace ruitvlk {

// The loops are unrolled so that the blocks stay in registers rather than in the arrays.
void transposeBlock16(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                      std::ptrdiff_t dstStride, std::uint8_t factor) {
  // Bytes of rows 2j and 2j + 1 interleaved: pairs[2j] columns 0..7, pairs[2j + 1] 8..15.
  __m128i pairs[16];
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) {
    const __m128i upper =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * j * srcStride));
    const __m128i lower =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (2 * j + 1) * srcStride));
    pairs[2 * j] = _mm_unpacklo_epi8(upper, lower);
    pairs[2 * j + 1] = _mm_unpackhi_epi8(upper, lower);
  }
  // Four rows of four columns each: fours[4g + c] holds columns 4c..4c + 3 of rows 4g..4g + 3.
  __m128i fours[16];
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    const __m128i* p = pairs + 4 * g;
    fours[4 * g] = _mm_unpacklo_epi16(p[0], p[2]);
    fours[4 * g + 1] = _mm_unpackhi_epi16(p[0], p[2]);
    fours[4 * g + 2] = _mm_unpacklo_epi16(p[1], p[3]);
    fours[4 * g + 3] = _mm_unpackhi_epi16(p[1], p[3]);
  }
  const __m128i scale = _mm_set1_epi16(factor);
  auto store = [&](int column, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + column * dstStride),
                     _mm_mullo_epi16(bytes, scale));
  };
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c) {
    // Eight rows of two columns, then all sixteen rows of one.
    const __m128i top01 = _mm_unpacklo_epi32(fours[c], fours[4 + c]);
    const __m128i top23 = _mm_unpackhi_epi32(fours[c], fours[4 + c]);
    const __m128i bottom01 = _mm_unpacklo_epi32(fours[8 + c], fours[12 + c]);
    const __m128i bottom23 = _mm_unpackhi_epi32(fours[8 + c], fours[12 + c]);
    store(4 * c, _mm_unpacklo_epi64(top01, bottom01));
    store(4 * c + 1, _mm_unpackhi_epi64(top01, bottom01));
    store(4 * c + 2, _mm_unpacklo_epi64(top23, bottom23));
    store(4 * c + 3, _mm_unpackhi_epi64(top23, bottom23));
  }
}

}  // namespace ruitvlk
