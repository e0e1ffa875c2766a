// Processors with no byte shuffle the build knows of pick byte by byte.
#include "kernels/line_chunks.h"

namespace ruitvlk {

void buildLine(std::span<const LineChunk> chunks, const std::uint8_t* colours, std::uint8_t* line) {
  buildLinePlain(chunks, colours, line);
}

}  // namespace ruitvlk
