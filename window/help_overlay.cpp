/*
 * Paints the help box straight into the framebuffer it is given, using the same font glyphs as the
 * text screen. The box is sized from the number of lines that fit, filled as border and then
 * background, and the lines are drawn on top in two columns. Text is cut to its column before
 * drawing, because the drawing helpers do no clipping of their own.
 */
#include "window/help_overlay.h"

#include <algorithm>
#include <array>

#include "console/font.h"

namespace ruitvlk {

namespace {

constexpr std::array kLines{
    HelpLine{"", "The program"},
    HelpLine{"0 - 8", "switch a table entry On or Off"},
    HelpLine{"a z e r t y u i", "choose the case"},
    HelpLine{"+ -", "start again, fill fraction 0.1 higher or lower"},
    HelpLine{".", "start again with a random fill fraction"},
    HelpLine{"p", "pause; any key goes on"},
    HelpLine{"space", "end the program"},
    HelpLine{"Ctrl+Break", "break (Ctrl+Pause or Ctrl+ScrollLock)"},
    HelpLine{"", "The window"},
    HelpLine{"F1, Esc", "this help on and off (Esc only closes it)"},
    HelpLine{"F11, Alt+Enter", "full screen on and off"},
    HelpLine{"F12, PrintScreen", "save a screenshot (never with this help)"},
    HelpLine{"", "Time keys"},
    HelpLine{"F5", "hold the run; again to go on"},
    HelpLine{"Left, Right", "while held: one pass back, forward"},
    HelpLine{"PgUp, PgDn", "while held: 100 passes back, forward"},
    HelpLine{"Ctrl+PgUp, Ctrl+PgDn", "while held: 10,000 passes back, forward"},
    HelpLine{"Home, End", "while held: the first pass, the live end"},
    HelpLine{"Insert", "while held: go on from the held pass"},
    HelpLine{"F6, F7", "slower, faster"},
};

// Keys have the first 22 of the 72 columns, with at most 21 used so that a gap remains; the
// longest entry here, "Ctrl+PgUp, Ctrl+PgDn", takes 20. The action has the other 50.
constexpr int kKeyColumns = 22;
// A margin of one text cell inside the border, whose line is this many pixels wide.
constexpr int kBorderWidth = 2;

// The rectangle must lie wholly inside the screen: each row is written as one run of `width`
// pixels from its first.
void fill(Framebuffer& screen, int x, int y, int width, int height, std::uint8_t colour) {
  for (int row = y; row < y + height; ++row) {
    std::fill_n(&screen.at(x, row), width, colour);
  }
}

void drawText(Framebuffer& screen, int x, int y, std::string_view text, std::uint8_t colour,
              std::uint8_t background) {
  for (const char c : text) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        // Bit 7 is the leftmost pixel, so column 0 shifts by 7 and column 7 by 0.
        const bool ink = ((glyph[row] >> (7 - column)) & 1) != 0;
        // Pixels without ink are written too, so the text cell covers whatever was under it.
        screen.at(x + column, y + row) = ink ? colour : background;
      }
    }
    x += kGlyphWidth;
  }
}

}  // namespace

std::span<const HelpLine> windowHelpLines() {
  return kLines;
}

void drawHelpOverlay(Framebuffer& screen, std::span<const HelpLine> lines) {
  // One empty text row above and below the lines, and one text column either side.
  const int maxLines = kScreenHeight / kGlyphHeight - 2;
  // With no lines the box is still drawn, two text rows high and empty.
  const int shown = std::min(static_cast<int>(lines.size()), maxLines);
  // With 8 x 16 glyphs the box is 74 * 8 = 592 pixels wide, and the twenty lines above, when they
  // all fit, make it 22 * 16 = 352 high.
  const int width = (HelpBox::kColumns + 2) * kGlyphWidth;
  const int height = (shown + 2) * kGlyphHeight;
  const int x = (kScreenWidth - width) / 2;
  const int y = (kScreenHeight - height) / 2;
  fill(screen, x, y, width, height, HelpBox::kBorder);
  fill(screen, x + kBorderWidth, y + kBorderWidth, width - 2 * kBorderWidth,
       height - 2 * kBorderWidth, HelpBox::kBackground);
  for (int i = 0; i < shown; ++i) {
    const HelpLine& line = lines[static_cast<std::size_t>(i)];
    const int textX = x + kGlyphWidth;
    const int textY = y + (i + 1) * kGlyphHeight;
    // Text shorter than its column comes back whole, and a negative width counts as 0 instead of
    // turning into a huge unsigned length.
    const auto clip = [](std::string_view text, int columns) {
      return text.substr(0, static_cast<std::size_t>(std::max(columns, 0)));
    };
    if (line.keys.empty()) {
      drawText(screen, textX, textY, clip(line.action, HelpBox::kColumns), HelpBox::kHeading,
               HelpBox::kBackground);
      continue;
    }
    drawText(screen, textX, textY, clip(line.keys, kKeyColumns - 1), HelpBox::kKeys,
             HelpBox::kBackground);
    drawText(screen, textX + kKeyColumns * kGlyphWidth, textY,
             clip(line.action, HelpBox::kColumns - kKeyColumns), HelpBox::kText,
             HelpBox::kBackground);
  }
}

}  // namespace ruitvlk
