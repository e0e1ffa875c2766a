// The 640 x 480 screen as plain colour numbers, one byte per pixel, rows top to bottom.
#pragma once

#include <array>
#include <cstdint>

namespace ruitvlk {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Aligned to a cache line, so that the grid drawing's 16-byte stores, placed on 16-byte
// columns of the screen, never cross one.
struct alignas(64) Framebuffer {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};

  std::uint8_t& at(int column, int row) { return pixels[row * kScreenWidth + column]; }
  std::uint8_t at(int column, int row) const { return pixels[row * kScreenWidth + column]; }
  friend bool operator==(const Framebuffer&, const Framebuffer&) = default;
};

}  // namespace ruitvlk
