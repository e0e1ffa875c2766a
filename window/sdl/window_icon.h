// The window's icon, the same piece of the program's own grid as the menu's icon: made at
// build time by packaging/make_icon.py from a fixed run of the replay tool.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ruitvlk {

inline constexpr int kWindowIconSize = 64;
inline constexpr std::size_t kWindowIconBytes = std::size_t{kWindowIconSize} * kWindowIconSize * 3;

// Red, green and blue bytes for each pixel, rows from the top.
extern const std::array<std::uint8_t, kWindowIconBytes> kWindowIconPixels;

}  // namespace ruitvlk
