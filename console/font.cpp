#include "console/font.h"

namespace ruitvlk {

const Glyph& glyphFor(unsigned char) {
  static constexpr Glyph blank{};
  return blank;
}

}  // namespace ruitvlk
