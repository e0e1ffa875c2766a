// A line of pixels built sixteen at a time, each pixel picked from sixteen bytes of a colour
// table: eight from one place and eight from another, as the grid area's rows take their
// colours from the box row above and the one below. One vector shuffle does a chunk where the
// processor has one; the plain form below is the same picking, byte by byte.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ruitvlk {

struct LineChunk {
  // Which of the sixteen source bytes each pixel takes: 0..7 from colours + low,
  // 8..15 from colours + high.
  std::array<std::uint8_t, 16> picks;
  std::uint16_t low;
  std::uint16_t high;
  std::uint16_t column;  // where in the line the chunk's sixteen pixels go
};

// line[chunk.column + i] = the source byte chunk.picks[i], for every chunk in turn. The
// colour table must have eight bytes to read from every low and every high.
void buildLine(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line);

inline void buildLinePlain(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                           std::uint8_t* line) {
  for (const LineChunk& chunk : chunks) {
    for (int i = 0; i < 16; ++i) {
      const int pick = chunk.picks[i];
      line[chunk.column + i] = colours[(pick < 8 ? chunk.low : chunk.high - 8) + pick];
    }
  }
}

}  // namespace ruitvlk
