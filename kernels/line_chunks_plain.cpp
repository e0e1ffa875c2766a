// Processors with no byte shuffle the build knows of pick byte by byte, once a line: the lines
// that repeat it are copies.
#include "kernels/line_chunks.h"

namespace ruitvlk {

void buildLines(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line,
                int width, int rows, std::ptrdiff_t pitch) {
  buildLinePlain(chunks, colours, line);
  copyFirstLine(line, width, rows, pitch);
}

void buildLinesOfOneRun(std::span<const LineChunk> chunks, const std::uint8_t* colours,
                        std::uint8_t* line, int width, int rows, std::ptrdiff_t pitch) {
  buildLines(chunks, colours, line, width, rows, pitch);
}

}  // namespace ruitvlk
