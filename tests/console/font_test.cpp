/*
 * Checks how glyph pictures become rows of bits and what the finished font must keep to: printable
 * characters have ink and are told apart by their shapes, while space and the characters outside
 * the printable range are blank.
 */
#include "console/font.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/font_glyphs.h"

namespace ruitvlk {
namespace {

bool hasInk(const Glyph& glyph) {
  return std::any_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row != 0; });
}

TEST(GlyphPictureTest, LeftmostPixelIsBitSevenAndRowsRunTopFirst) {
  constexpr GlyphPicture picture{
      'x',
      {"#.......", ".......#", "##..#..#", "........", "........", "........", "........",
       "........", "........", "........", "........", "........", "........", "........",
       "........", "########"}};
  constexpr Glyph glyph = glyphFromPicture(picture);
  EXPECT_EQ(glyph[0], 0x80);
  EXPECT_EQ(glyph[1], 0x01);
  // "##..#..#" reads as 1100 1001, which is 0xC9.
  EXPECT_EQ(glyph[2], 0xC9);
  EXPECT_EQ(glyph[3], 0x00);
  EXPECT_EQ(glyph[15], 0xFF);
}

TEST(FontTest, SpaceIsBlankAndEveryOtherPrintableCharacterHasInk) {
  EXPECT_FALSE(hasInk(glyphFor(' ')));
  for (int c = kFirstGlyph + 1; c <= kLastGlyph; ++c) {
    EXPECT_TRUE(hasInk(glyphFor(static_cast<unsigned char>(c))))
        << "'" << static_cast<char>(c) << "' has no ink";
  }
}

TEST(FontTest, CharactersOutsidePrintableAsciiAreBlank) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int c = 0; c <= 255; ++c) {
    if (c < kFirstGlyph || c > kLastGlyph) {
      EXPECT_FALSE(hasInk(glyphFor(static_cast<unsigned char>(c)))) << "character " << c;
    }
  }
}

TEST(FontTest, EveryGlyphDiffersFromEveryOther) {
  for (int a = kFirstGlyph; a <= kLastGlyph; ++a) {
    // Starting at a + 1 compares each pair once and never a glyph with itself. Space takes part
    // too.
    for (int b = a + 1; b <= kLastGlyph; ++b) {
      EXPECT_NE(glyphFor(static_cast<unsigned char>(a)), glyphFor(static_cast<unsigned char>(b)))
          << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b) << "' look the same";
    }
  }
}

}  // namespace
}  // namespace ruitvlk
