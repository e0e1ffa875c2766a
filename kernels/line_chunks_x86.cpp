// On x86-64 the picking is one SSSE3 byte shuffle a chunk; the plain form serves the rare
// processor without SSSE3, which the baseline instruction set does not promise. The lines
// after the first are copied from it: the copy goes in wider stores than the chunks' own,
// and stores are what the lines are short of here.
#include <immintrin.h>

#include "kernels/line_chunks.h"

namespace ruitvlk {
namespace {

[[gnu::target("ssse3")]] void buildLineSsse3(std::span<const LineChunk> chunks,
                                             const std::uint8_t* colours, std::uint8_t* line) {
  for (const LineChunk& chunk : chunks) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colours + chunk.low));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colours + chunk.high));
    const __m128i picks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.picks.data()));
    const __m128i pixels = _mm_shuffle_epi8(_mm_unpacklo_epi64(low, high), picks);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + chunk.column), pixels);
  }
}

}  // namespace

void buildLines(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line,
                int width, int rows, std::ptrdiff_t pitch) {
  static const bool kHasSsse3 = __builtin_cpu_supports("ssse3");
  if (kHasSsse3) {
    buildLineSsse3(chunks, colours, line);
  } else {
    buildLinePlain(chunks, colours, line);
  }
  copyFirstLine(line, width, rows, pitch);
}

}  // namespace ruitvlk
