/*
 * Judges screens by colour numbers, pixel by pixel. The text checks share one walk over a text
 * row's cells, and where a text is expected they draw it on a fresh Screen and compare against
 * that. The grid checks walk the grid's rectangle, both ends included.
 */
#include "tests/support/screen_checks.h"

#include "console/font.h"
#include "console/screen.h"
#include "program/grid_window.h"

namespace ruitvlk::window_test {

namespace {

// Calls visit(column, row) for every pixel of text columns 1..columns of a text row.
template <typename Visit>
bool allCellPixels(int row, int columns, Visit visit) {
  // Text rows count from 1, so row 1 starts at pixel row 0. The walk ends at the first pixel that
  // `visit` refuses.
  const int top = (row - 1) * kGlyphHeight;
  for (int y = top; y < top + kGlyphHeight; ++y) {
    for (int x = 0; x < columns * kGlyphWidth; ++x) {
      if (!visit(x, y)) {
        return false;
      }
    }
  }
  return true;
}

Framebuffer drawnText(int row, std::string_view text, int colour) {
  Screen screen;
  screen.clear();
  screen.moveCursor(row, 1);
  screen.setTextColour(colour);
  screen.writeText(text, false);
  return screen.framebuffer();
}

}  // namespace

std::set<int> inkColours(const Framebuffer& screen, int row, int columns) {
  std::set<int> colours;
  allCellPixels(row, columns, [&](int x, int y) {
    if (screen.at(x, y) != 0) {
      colours.insert(screen.at(x, y));
    }
    // Never refusing makes the walk cover all the cells.
    return true;
  });
  return colours;
}

// Only as many columns as `text` has are compared; whatever stands to the right of them does not
// matter.
bool showsText(const Framebuffer& screen, int row, std::string_view text, int colour) {
  return sameTextCells(screen, drawnText(row, text, colour), row, static_cast<int>(text.size()));
}

bool showsTextShape(const Framebuffer& screen, int row, std::string_view text) {
  // Colour 15 is arbitrary: both sides are reduced to zero or not zero before they are compared.
  const Framebuffer expected = drawnText(row, text, 15);
  return allCellPixels(row, static_cast<int>(text.size()), [&](int x, int y) {
    return (screen.at(x, y) != 0) == (expected.at(x, y) != 0);
  });
}

bool sameTextCells(const Framebuffer& a, const Framebuffer& b, int row, int columns) {
  return allCellPixels(row, columns, [&](int x, int y) { return a.at(x, y) == b.at(x, y); });
}

std::set<int> gridColours(const Framebuffer& screen) {
  // Colour 0 is collected here too, unlike in inkColours.
  std::set<int> colours;
  for (int y = kGridRows.first; y <= kGridRows.last; ++y) {
    for (int x = kGridColumns.first; x <= kGridColumns.last; ++x) {
      colours.insert(screen.at(x, y));
    }
  }
  return colours;
}

bool sameGrid(const Framebuffer& a, const Framebuffer& b) {
  for (int y = kGridRows.first; y <= kGridRows.last; ++y) {
    for (int x = kGridColumns.first; x <= kGridColumns.last; ++x) {
      if (a.at(x, y) != b.at(x, y)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace ruitvlk::window_test
