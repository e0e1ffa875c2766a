// In the browser a block is the same four rounds of interleaving as on x86-64, each a
// WebAssembly shuffle with constant lanes (the build enables the 128-bit SIMD instructions).
#include <wasm_simd128.h>

#include "kernels/byte_transpose.h"

namespace ruitvlk {

// The loops are unrolled so that the blocks stay in registers rather than in the arrays.
void transposeBlock16(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                      std::ptrdiff_t dstStride, std::uint8_t factor) {
  // Bytes of rows 2j and 2j + 1 interleaved: pairs[2j] columns 0..7, pairs[2j + 1] 8..15.
  v128_t pairs[16];
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) {
    const v128_t upper = wasm_v128_load(src + 2 * j * srcStride);
    const v128_t lower = wasm_v128_load(src + (2 * j + 1) * srcStride);
    pairs[2 * j] =
        wasm_i8x16_shuffle(upper, lower, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    pairs[2 * j + 1] = wasm_i8x16_shuffle(upper, lower, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                          29, 14, 30, 15, 31);
  }
  // Four rows of four columns each: fours[4g + c] holds columns 4c..4c + 3 of rows 4g..4g + 3.
  v128_t fours[16];
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    const v128_t* p = pairs + 4 * g;
    fours[4 * g] = wasm_i16x8_shuffle(p[0], p[2], 0, 8, 1, 9, 2, 10, 3, 11);
    fours[4 * g + 1] = wasm_i16x8_shuffle(p[0], p[2], 4, 12, 5, 13, 6, 14, 7, 15);
    fours[4 * g + 2] = wasm_i16x8_shuffle(p[1], p[3], 0, 8, 1, 9, 2, 10, 3, 11);
    fours[4 * g + 3] = wasm_i16x8_shuffle(p[1], p[3], 4, 12, 5, 13, 6, 14, 7, 15);
  }
  const v128_t scale = wasm_i16x8_splat(factor);
  auto store = [&](int column, v128_t bytes) {
    wasm_v128_store(dst + column * dstStride, wasm_i16x8_mul(bytes, scale));
  };
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c) {
    // Eight rows of two columns, then all sixteen rows of one.
    const v128_t top01 = wasm_i32x4_shuffle(fours[c], fours[4 + c], 0, 4, 1, 5);
    const v128_t top23 = wasm_i32x4_shuffle(fours[c], fours[4 + c], 2, 6, 3, 7);
    const v128_t bottom01 = wasm_i32x4_shuffle(fours[8 + c], fours[12 + c], 0, 4, 1, 5);
    const v128_t bottom23 = wasm_i32x4_shuffle(fours[8 + c], fours[12 + c], 2, 6, 3, 7);
    store(4 * c, wasm_i64x2_shuffle(top01, bottom01, 0, 2));
    store(4 * c + 1, wasm_i64x2_shuffle(top01, bottom01, 1, 3));
    store(4 * c + 2, wasm_i64x2_shuffle(top23, bottom23, 0, 2));
    store(4 * c + 3, wasm_i64x2_shuffle(top23, bottom23, 1, 3));
  }
}

}  // namespace ruitvlk
