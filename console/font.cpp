/*
 * Finds a character's glyph by its offset from 32: 'A' (65) is entry 33.
 */
#include "console/font.h"

#include "console/font_glyphs.h"

namespace ruitvlk {

const Glyph& glyphFor(unsigned char c) {
  static constexpr Glyph kBlank{};
  if (c < kFirstGlyph || c > kLastGlyph) {
    return kBlank;
  }
  return kPrintableGlyphs[c - kFirstGlyph];
}

}  // namespace ruitvlk
