#include "console/font.h"

#include "console/font_glyphs.h"

namespace ruitvlk {

const Glyph& glyphFor(unsigned char c) {
  static constexpr Glyph blank{};
  if (c < kFirstGlyph || c > kLastGlyph) {
    return blank;
  }
  return kPrintableGlyphs[c - kFirstGlyph];
}

}  // namespace ruitvlk
