// In the browser the picking is one WebAssembly byte swizzle a chunk (the build enables the
// 128-bit SIMD instructions, which every browser that runs the page has). Each chunk is stored
// into every row that repeats the line: a memory.copy per row is a call out of the module
// with checks of its own, and costs more than the stores. The usual row counts (a box row is
// four to five pixel rows) have their stores written out; a loop over the rows in every chunk
// made the lines slower than the copies.
#include <wasm_simd128.h>

#include <cstring>

#include "kernels/line_chunks.h"

namespace ruitvlk {
namespace {

// The sixteen source bytes of a chunk: where they are one run, one load; otherwise two
// eight-byte loads put together.
template <bool kOneRun>
v128_t sourceBytes(const LineChunk& chunk, const std::uint8_t* colours) {
  if constexpr (kOneRun) {
    return wasm_v128_load(colours + chunk.low);
  } else {
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, colours + chunk.low, sizeof low);
    std::memcpy(&high, colours + chunk.high, sizeof high);
    return wasm_u64x2_make(low, high);
  }
}

// kRows rows, or with kRows 0 as many as `rows` says.
template <int kRows, bool kOneRun>
void buildRows(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line,
               int rows, std::ptrdiff_t pitch) {
  for (const LineChunk& chunk : chunks) {
    const v128_t picks = wasm_v128_load(chunk.picks.data());
    const v128_t pixels = wasm_i8x16_swizzle(sourceBytes<kOneRun>(chunk, colours), picks);
    std::uint8_t* place = line + chunk.column;
    if constexpr (kRows == 0) {
      for (int row = 0; row < rows; ++row, place += pitch) {
        wasm_v128_store(place, pixels);
      }
    } else {
      for (int row = 0; row < kRows; ++row) {
        wasm_v128_store(place + row * pitch, pixels);
      }
    }
  }
}

template <bool kOneRun>
void buildAnyRows(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                  std::uint8_t* line, int rows, std::ptrdiff_t pitch) {
  switch (rows) {
    case 1:
      return buildRows<1, kOneRun>(chunks, colours, line, rows, pitch);
    case 2:
      return buildRows<2, kOneRun>(chunks, colours, line, rows, pitch);
    case 3:
      return buildRows<3, kOneRun>(chunks, colours, line, rows, pitch);
    case 4:
      return buildRows<4, kOneRun>(chunks, colours, line, rows, pitch);
    default:
      return buildRows<0, kOneRun>(chunks, colours, line, rows, pitch);
  }
}

}  // namespace

void buildLines(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line,
                int /*width*/, int rows, std::ptrdiff_t pitch) {
  buildAnyRows<false>(chunks, colours, line, rows, pitch);
}

void buildLinesOfOneRun(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                        std::uint8_t* line, int /*width*/, int rows, std::ptrdiff_t pitch) {
  buildAnyRows<true>(chunks, colours, line, rows, pitch);
}

}  // namespace ruitvlk
