// Processors with no vector unpacks the build knows of transpose byte by byte.
#include "kernels/byte_transpose.h"

namespace ruitvlk {

void transposeBlock16(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                      std::ptrdiff_t dstStride, std::uint8_t factor) {
  transposeBlock16Plain(src, srcStride, dst, dstStride, factor);
}

}  // namespace ruitvlk
