// A block of sixteen rows of sixteen bytes written out as sixteen columns, each byte times a
// small factor on the way: the sweep keeps the cells' liveness by columns as well as by rows.
// The processor's vector unpacks do a block in about a hundred instructions; the plain form
// below is the same, byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ruitvlk {

// dst[k * dstStride + i] = src[i * srcStride + k] * factor for i, k in 0..15. No product may
// leave its byte.
void transposeBlock16(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                      std::ptrdiff_t dstStride, std::uint8_t factor);

inline void transposeBlock16Plain(const std::uint8_t* src, std::ptrdiff_t srcStride,
                                  std::uint8_t* dst, std::ptrdiff_t dstStride,
                                  std::uint8_t factor) {
  for (std::ptrdiff_t i = 0; i < 16; ++i) {
    for (std::ptrdiff_t k = 0; k < 16; ++k) {
      dst[k * dstStride + i] = static_cast<std::uint8_t>(src[i * srcStride + k] * factor);
    }
  }
}

}  // namespace ruitvlk
