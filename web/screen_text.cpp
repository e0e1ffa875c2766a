/*
 * Turns each text cell back into a bit pattern and looks it up in a table that is built once from
 * the font. Colour counts only as zero or not zero, so a glyph is found in any ink colour as long
 * as the rest of its cell is colour 0.
 */
#include "web/screen_text.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "console/font.h"
#include "console/screen.h"

namespace ruitvlk {
namespace {

// A cell's ink, one bit a pixel, row by row: the font's glyphs in the same form.
using CellInk = std::array<std::uint8_t, kGlyphHeight>;

struct InkHash {
  std::size_t operator()(const CellInk& ink) const {
    std::size_t hash = 0;
    for (const std::uint8_t row : ink) {
      hash = hash * 131 + row;
    }
    return hash;
  }
};

const std::unordered_map<CellInk, char, InkHash>& charactersByInk() {
  static const auto kTable = [] {
    std::unordered_map<CellInk, char, InkHash> byInk;
    // Blank glyphs (the space) read as spaces anyway.
    for (int c = kFirstGlyph + 1; c <= kLastGlyph; ++c) {
      // emplace() keeps the entry already there, so of two glyphs with the same shape the lower
      // code is the one read back.
      byInk.emplace(glyphFor(static_cast<unsigned char>(c)), static_cast<char>(c));
    }
    return byInk;
  }();
  return kTable;
}

char cellCharacter(const Framebuffer& screen, int row, int column) {
  CellInk ink{};
  for (int y = 0; y < kGlyphHeight; ++y) {
    std::uint8_t bits = 0;
    for (int x = 0; x < kGlyphWidth; ++x) {
      if (screen.at(column * kGlyphWidth + x, row * kGlyphHeight + y) != 0) {
        // The leftmost pixel is the top bit, as in the font's rows: x = 0 sets 0x80 and x = 7 sets
        // 0x01.
        bits |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
    ink[y] = bits;
  }
  const auto& byInk = charactersByInk();
  const auto found = byInk.find(ink);
  return found != byInk.end() ? found->second : ' ';
}

}  // namespace

std::string screenText(const Framebuffer& screen) {
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      const char c = cellCharacter(screen, row, column);
      // A space is added only after a non-space, so at most one is left at the end to strip.
      if (c != ' ' || (!line.empty() && line.back() != ' ')) {
        line += c;
      }
    }
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    if (!line.empty()) {
      text += line;
      text += '\n';
    }
  }
  return text;
}

}  // namespace ruitvlk
