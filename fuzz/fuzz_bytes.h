// Reads a fuzzer's input as a stream of small values; past its end every value is 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ruitvlk {

class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return used_ >= size_; }
  std::uint8_t byte() { return empty() ? 0 : data_[used_++]; }
  // Four bytes, the first the lowest.
  std::uint32_t word() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      value |= std::uint32_t{byte()} << shift;
    }
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

}  // namespace ruitvlk
