// On x86-64 the picking is one SSSE3 byte shuffle a chunk; the plain form serves the rare
// processor without SSSE3, which the baseline instruction set does not promise. The lines
// after the first are copied from it: the copy goes in wider stores than the chunks' own,
// and stores are what the lines are short of here.
#include <immintrin.h>

#include "kernels/line_chunks.h"

namespace ruitvlk {
namespace {

// The sixteen source bytes of a chunk: where they are one run, one load; otherwise two
// eight-byte loads put together.
template <bool kOneRun>
__m128i sourceBytes(const LineChunk& chunk, const std::uint8_t* colours) {
  if constexpr (kOneRun) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + chunk.low));
  } else {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colours + chunk.low));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colours + chunk.high));
    return _mm_unpacklo_epi64(low, high);
  }
}

template <bool kOneRun>
[[gnu::target("ssse3")]] void buildLineSsse3(std::span<const LineChunk> chunks,
                                             const std::uint8_t* colours, std::uint8_t* line) {
  for (const LineChunk& chunk : chunks) {
    const __m128i picks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.picks.data()));
    const __m128i pixels = _mm_shuffle_epi8(sourceBytes<kOneRun>(chunk, colours), picks);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + chunk.column), pixels);
  }
}

template <bool kOneRun>
void buildAnyLines(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                   std::uint8_t* line, int width, int rows, std::ptrdiff_t pitch) {
  static const bool kHasSsse3 = __builtin_cpu_supports("ssse3");
  if (kHasSsse3) {
    buildLineSsse3<kOneRun>(chunks, colours, line);
  } else {
    buildLinePlain(chunks, colours, line);
  }
  copyFirstLine(line, width, rows, pitch);
}

}  // namespace

void buildLines(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line,
                int width, int rows, std::ptrdiff_t pitch) {
  buildAnyLines<false>(chunks, colours, line, width, rows, pitch);
}

void buildLinesOfOneRun(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                        std::uint8_t* line, int width, int rows, std::ptrdiff_t pitch) {
  buildAnyLines<true>(chunks, colours, line, width, rows, pitch);
}

}  // namespace ruitvlk
