// In the browser the picking is one WebAssembly byte swizzle a chunk (the build enables the
// 128-bit SIMD instructions, which every browser that runs the page has).
#include <wasm_simd128.h>

#include <cstring>

#include "kernels/line_chunks.h"

namespace ruitvlk {

void buildLine(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line) {
  for (const LineChunk& chunk : chunks) {
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, colours + chunk.low, sizeof low);
    std::memcpy(&high, colours + chunk.high, sizeof high);
    const v128_t picks = wasm_v128_load(chunk.picks.data());
    wasm_v128_store(line + chunk.column, wasm_i8x16_swizzle(wasm_u64x2_make(low, high), picks));
  }
}

}  // namespace ruitvlk
