// In the browser sixteen cells a step: two 8-lane masks and one narrowing to bytes. The
// compiler's own vector form of the plain loop takes eight cells a step through a general
// byte shuffle, which the browser's code generator makes about twice as slow.
#include <wasm_simd128.h>

#include "kernels/low_bits.h"

namespace ruitvlk {

void takeLowFourBits(const std::int16_t* cells, std::uint8_t* out, int count) {
  const v128_t lowFour = wasm_i16x8_splat(0x0F);
  int i = 0;
  // Masked first, every lane is 0..15, so the saturating narrowing keeps it as it is.
  for (; i + 16 <= count; i += 16) {
    const v128_t first = wasm_v128_and(wasm_v128_load(cells + i), lowFour);
    const v128_t second = wasm_v128_and(wasm_v128_load(cells + i + 8), lowFour);
    wasm_v128_store(out + i, wasm_u8x16_narrow_i16x8(first, second));
  }
  takeLowFourBitsPlain(cells + i, out + i, count - i);
}

}  // namespace ruitvlk
