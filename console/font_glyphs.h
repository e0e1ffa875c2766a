// The font as it is drawn in source: each glyph a picture of sixteen rows of eight '#' (ink)
// and '.' (background), turned into Glyph bit rows at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/font.h"

namespace ruitvlk {

inline constexpr int kPrintableGlyphCount = kLastGlyph - kFirstGlyph + 1;

struct GlyphPicture {
  char character;
  std::array<std::string_view, kGlyphHeight> rows;
};

// A malformed row stops the build: a throw cannot be evaluated at compile time, and the
// compiler's message points at the check that failed.
consteval Glyph glyphFromPicture(const GlyphPicture& picture) {
  Glyph glyph{};
  for (int row = 0; row < kGlyphHeight; ++row) {
    const std::string_view pixels = picture.rows[row];
    if (pixels.size() != kGlyphWidth) {
      throw "a glyph row must be exactly 8 characters";
    }
    int bits = 0;
    for (const char pixel : pixels) {
      if (pixel != '#' && pixel != '.') {
        throw "a glyph row holds only '#' (ink) and '.' (background)";
      }
      bits = (bits << 1) | (pixel == '#' ? 1 : 0);
    }
    glyph[row] = static_cast<std::uint8_t>(bits);
  }
  return glyph;
}

// The pictures must come in character order, one for each of 32..126, so that a missing,
// doubled or misplaced drawing stops the build instead of shifting every later glyph.
consteval std::array<Glyph, kPrintableGlyphCount> glyphsFromPictures(
    const std::array<GlyphPicture, kPrintableGlyphCount>& pictures) {
  std::array<Glyph, kPrintableGlyphCount> glyphs{};
  for (std::size_t index = 0; index < glyphs.size(); ++index) {
    if (pictures[index].character != static_cast<char>(kFirstGlyph + index)) {
      throw "glyph pictures must run from ' ' to '~' in character order";
    }
    glyphs[index] = glyphFromPicture(pictures[index]);
  }
  return glyphs;
}

// The glyphs of characters 32..126, in character order.
extern const std::array<Glyph, kPrintableGlyphCount> kPrintableGlyphs;

}  // namespace ruitvlk
