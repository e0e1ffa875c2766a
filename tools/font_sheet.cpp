// ruitvlk-font-sheet OUT.png: a picture of the whole text font for looking the glyphs over.
// On top the 95 printable characters at 2:1 in a grid, 16 to a row; below, the texts the
// program writes and lines of look-alike characters, at 1:1 on the left and 2:1 on the
// right, in several colours on the screen's black.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/font.h"
#include "console/palette.h"
#include "pictures/png_writer.h"

namespace ruitvlk {
namespace {

constexpr int kMargin = 8;
constexpr int kGridColumns = 16;
constexpr int kGridRows = (kLastGlyph - kFirstGlyph + kGridColumns) / kGridColumns;
constexpr int kZoom = 2;
constexpr int kGridCellWidth = kGlyphWidth * kZoom + 1;  // the glyph and one grid line
constexpr int kGridCellHeight = kGlyphHeight * kZoom + 1;
constexpr int kLongestText = 31;
constexpr int kTextColumnGap = 16;
constexpr int kTextRowHeight = kGlyphHeight * kZoom + 4;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kDarkGrey = 8;
constexpr std::uint8_t kWhite = 15;

struct SampleText {
  std::string_view text;
  std::uint8_t colour;
};

// The texts the program writes, in a spread of colours that includes the dark grey that is
// hardest to read on black, then lines that put look-alike characters side by side.
constexpr std::array<SampleText, 25> kSampleTexts{{
    {"||Ruitvlakker||", 14},
    {"(Controls)", 11},
    {"* geval :", 15},
    {"a: b1 + b2   ", 10},
    {"z: b1 * b2   ", 7},
    {"e: b1^2-b2^2 ", 8},
    {"u: b1 of b2  ", 12},
    {"i: b1 of 8-b2", 13},
    {"(azertyui)", 11},
    {"* startvul % :", 15},
    {"  0.50 ", 14},
    {"(.+-)", 11},
    {"* state # :", 15},
    {"  2   On", 3},
    {"  0  Off", 8},
    {"(012345678)", 11},
    {"* Pause :", 15},
    {"(p)", 9},
    {"* End :", 15},
    {"(SPATIE)", 9},
    {"*Break*", 15},
    {"Hit any key to return to system", 15},
    {"0O 1lI| 5S 8B 2Z 6b 9g qg rn m", 15},
    {",.;: '\"` ()[]{} <=> /\\ _-~ !?", 15},
    {"The quick brown fox jumps over", 15},
}};

constexpr int kGridBottom = kMargin + kGridRows * kGridCellHeight + 1;
constexpr int kSheetWidth = kMargin + kLongestText * kGlyphWidth + kTextColumnGap +
                            kLongestText * kGlyphWidth * kZoom + kMargin;
constexpr int kSheetHeight =
    kGridBottom + kMargin + static_cast<int>(kSampleTexts.size()) * kTextRowHeight + kMargin;

struct Canvas {
  std::vector<std::uint8_t> pixels =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kSheetWidth) * kSheetHeight, kBlack);

  void fill(int left, int top, int width, int height, std::uint8_t colour) {
    for (int row = top; row < top + height; ++row) {
      for (int column = left; column < left + width; ++column) {
        pixels[static_cast<std::size_t>(row) * kSheetWidth + column] = colour;
      }
    }
  }

  // Like a text cell on the screen: the whole cell is painted, ink and background.
  void drawGlyph(char c, int left, int top, int zoom, std::uint8_t colour) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        const bool ink = (glyph[row] & (0x80 >> column)) != 0;
        fill(left + column * zoom, top + row * zoom, zoom, zoom, ink ? colour : kBlack);
      }
    }
  }

  void drawText(std::string_view text, int left, int top, int zoom, std::uint8_t colour) {
    for (const char c : text) {
      drawGlyph(c, left, top, zoom, colour);
      left += kGlyphWidth * zoom;
    }
  }
};

void drawGlyphGrid(Canvas& canvas) {
  canvas.fill(kMargin, kMargin, kGridColumns * kGridCellWidth + 1, kGridRows * kGridCellHeight + 1,
              kDarkGrey);
  for (int index = 0; index < kGridRows * kGridColumns; ++index) {
    const int left = kMargin + 1 + (index % kGridColumns) * kGridCellWidth;
    const int top = kMargin + 1 + (index / kGridColumns) * kGridCellHeight;
    // The cells after '~' show blank, as every character without a glyph does.
    canvas.drawGlyph(static_cast<char>(kFirstGlyph + index), left, top, kZoom, kWhite);
  }
}

void drawSampleTexts(Canvas& canvas) {
  const int zoomedLeft = kMargin + kLongestText * kGlyphWidth + kTextColumnGap;
  for (std::size_t line = 0; line < kSampleTexts.size(); ++line) {
    const int top = kGridBottom + kMargin + static_cast<int>(line) * kTextRowHeight;
    const auto [text, colour] = kSampleTexts[line];
    canvas.drawText(text, kMargin, top + kGlyphHeight / 2, 1, colour);
    canvas.drawText(text, zoomedLeft, top, kZoom, colour);
  }
}

}  // namespace
}  // namespace ruitvlk

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ruitvlk-font-sheet OUT.png\n");
    return 2;
  }
  ruitvlk::Canvas canvas;
  ruitvlk::drawGlyphGrid(canvas);
  ruitvlk::drawSampleTexts(canvas);
  std::string error;
  if (!ruitvlk::writeIndexedPng(argv[1], ruitvlk::kSheetWidth, ruitvlk::kSheetHeight, canvas.pixels,
                                ruitvlk::kStandardPalette, error)) {
    std::fprintf(stderr, "ruitvlk-font-sheet: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
