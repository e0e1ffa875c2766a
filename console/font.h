// The 8 x 16 text font: one glyph per printable ASCII character (32..126).
#pragma once

#include <array>
#include <cstdint>

namespace ruitvlk {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kFirstGlyph = 32;
inline constexpr int kLastGlyph = 126;

// Sixteen rows, top first; in each row bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of character c; characters without a glyph of their own show as blank.
const Glyph& glyphFor(unsigned char c);

}  // namespace ruitvlk
