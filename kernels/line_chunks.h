// A line of pixels built sixteen at a time, each pixel picked from sixteen bytes of a colour
// table: eight from one place and eight from another, as the grid area's rows take their
// colours from the box row above and the one below. One vector shuffle does a chunk where the
// processor has one; the plain form below is the same picking, byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace ruitvlk {

// Aligned to 32 bytes, so that no chunk's picks (a 16-byte load) cross a cache line, as about
// one in five did at its 22 bytes: a little quicker natively and in the browser.
struct alignas(32) LineChunk {
  // Which of the sixteen source bytes each pixel takes: 0..7 from colours + low,
  // 8..15 from colours + high.
  std::array<std::uint8_t, 16> picks;
  std::uint16_t low;
  std::uint16_t high;
  std::uint16_t column;  // where in the line the chunk's sixteen pixels go
};

// line[chunk.column + i] = the source byte chunk.picks[i], for every chunk in turn. The
// colour table must have eight bytes to read from every low and every high.
inline void buildLinePlain(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                           std::uint8_t* line) {
  for (const LineChunk& chunk : chunks) {
    for (int i = 0; i < 16; ++i) {
      const int pick = chunk.picks[i];
      line[chunk.column + i] = colours[(pick < 8 ? chunk.low : chunk.high - 8) + pick];
    }
  }
}

// The same line built into `rows` lines (at least one), each `pitch` bytes after the one
// before, as the pixel rows inside a box row repeat one another. With more than one, the
// chunks must cover the line's first `width` bytes and write nothing past them, so that each
// line after the first can as well be copied from it as picked again: which costs less
// depends on the processor.
void buildLines(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line,
                int width, int rows, std::ptrdiff_t pitch);

// buildLines for chunks whose sixteen source bytes are one run, each chunk's high being its
// low + 8, as a row that crosses a single box row takes its colours: one load a chunk.
void buildLinesOfOneRun(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                        std::uint8_t* line, int width, int rows, std::ptrdiff_t pitch);

inline void buildLine(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                      std::uint8_t* line) {
  buildLines(chunks, colours, line, 0, 1, 0);
}

// Lines 1 .. rows - 1 as copies of line 0, for the forms where a copy costs less than picking.
inline void copyFirstLine(std::uint8_t* line, int width, int rows, std::ptrdiff_t pitch) {
  for (int row = 1; row < rows; ++row) {
    std::memcpy(line + row * pitch, line, static_cast<std::size_t>(width));
  }
}

// Every line picked on its own, as the measure of the other forms.
inline void buildLinesPlain(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                            std::uint8_t* line, int rows, std::ptrdiff_t pitch) {
  for (int row = 0; row < rows; ++row) {
    buildLinePlain(chunks, colours, line + row * pitch);
  }
}

}  // namespace ruitvlk
