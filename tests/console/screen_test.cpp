/*
 * Drives a Screen through its public calls and checks what ends up in the framebuffer, along with
 * the cursor, the text colour and the window. Boxes are drawn either through the grid window,
 * where coordinates are scaled, or on a new Screen, where one unit is one pixel and y rises from
 * the bottom row. pixelsOff and touchedOutside scan the whole screen, so stray pixels fail a test
 * as surely as missing ones.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

#include "console/font.h"
#include "program/grid_window.h"

namespace ruitvlk {
namespace {

// Bounds in framebuffer pixels, inclusive on all four sides. Rows count down from the top, so
// firstRow belongs to the larger world y.
struct Rect {
  int firstColumn;
  int lastColumn;
  int firstRow;
  int lastRow;
  bool contains(int column, int row) const {
    return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
  }
};

// Counts the pixels that differ from "colour inside the rectangle, background elsewhere".
int pixelsOff(const Framebuffer& fb, Rect rect, int colour, int background = 0) {
  int off = 0;
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kScreenWidth; ++column) {
      const int expected = rect.contains(column, row) ? colour : background;
      off += fb.at(column, row) != expected ? 1 : 0;
    }
  }
  return off;
}

constexpr Rect kWholeScreen{0, kScreenWidth - 1, 0, kScreenHeight - 1};

class GridWindowMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        screen_.setWindow(kGridWindowLeft, kGridWindowTop, kGridWindowRight, kGridWindowBottom));
  }
  Screen screen_;
};

TEST_F(GridWindowMapping, MapsWholeCoordinatesToTheirPixels) {
  struct Mapping {
    int coordinate;
    int column;
    int row;
  };
  // The inner cells' boxes run from the corner (1, 1) to the corner (101, 101).
  const Mapping mappings[] = {{0, 128, 479},
                              {1, kGridColumns.first, kGridRows.last},
                              {2, 137, 470},
                              {50, 367, 251},
                              {51, 372, 246},
                              {100, 607, 23},
                              {101, kGridColumns.last, kGridRows.first},
                              {102, 617, 14}};
  // Columns advance by about (617 - 128) / 102 = 4.79 pixels per unit and rows fall by about (479
  // - 14) / 102 = 4.56, so the steps are uneven once rounded.
  for (const Mapping& m : mappings) {
    EXPECT_EQ(screen_.gridWindow().pixelColumn(m.coordinate), m.column) << "x " << m.coordinate;
    EXPECT_EQ(screen_.gridWindow().pixelRow(m.coordinate), m.row) << "y " << m.coordinate;
  }
}

TEST_F(GridWindowMapping, BoxCoversBothMappedCornersAndNothingElse) {
  screen_.fillBox(0, 0, 1, 1, 4);
  EXPECT_EQ(pixelsOff(screen_.framebuffer(), {128, kGridColumns.first, kGridRows.last, 479}, 4), 0);
  // Wipes the first box, whose pixels would otherwise count as off in the next check. The window
  // stays set, and the second box relies on that.
  screen_.clear();
  // Corners in the other order give the same box.
  screen_.fillBox(102, 102, 101, 101, 11);
  EXPECT_EQ(pixelsOff(screen_.framebuffer(), {kGridColumns.last, 617, 14, kGridRows.first}, 11), 0);
}

TEST_F(GridWindowMapping, CornersInEitherOrderGiveTheSameWindow) {
  Screen flipped;
  ASSERT_TRUE(
      flipped.setWindow(kGridWindowRight, kGridWindowBottom, kGridWindowLeft, kGridWindowTop));
  const GridWindow& a = screen_.gridWindow();
  const GridWindow& b = flipped.gridWindow();
  EXPECT_EQ(a.xmin, double{kGridWindowLeft});
  EXPECT_EQ(a.ymax, double{kGridWindowTop});
  // 640 columns have 639 steps between them. The bounds are widened to double before the
  // subtraction because the comparison is exact.
  EXPECT_EQ(a.sx, 639.0 / (double{kGridWindowRight} - double{kGridWindowLeft}));
  EXPECT_EQ(std::tie(a.xmin, a.xmax, a.ymin, a.ymax, a.sx, a.sy),
            std::tie(b.xmin, b.xmax, b.ymin, b.ymax, b.sx, b.sy));
}

TEST_F(GridWindowMapping, RefusedWindowChangesNothing) {
  const GridWindow before = screen_.gridWindow();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Equal x bounds, then equal y bounds: the span is the divisor of the scale, so it must not be
  // zero.
  EXPECT_FALSE(screen_.setWindow(3, 0, 3, 10));
  EXPECT_FALSE(screen_.setWindow(0, 7, 10, 7));
  EXPECT_FALSE(screen_.setWindow(nan, 0, 10, 10));
  EXPECT_FALSE(screen_.setWindow(0, 0, 10, inf));
  const GridWindow& after = screen_.gridWindow();
  EXPECT_EQ(std::tie(before.xmin, before.xmax, before.ymin, before.ymax, before.sx, before.sy),
            std::tie(after.xmin, after.xmax, after.ymin, after.ymax, after.sx, after.sy));
}

TEST(Window, BeforeAnyWindowOneUnitIsOnePixelWithHalvesToEven) {
  // Copied, because the temporary Screen is gone at the end of this statement.
  const GridWindow w = Screen{}.gridWindow();
  EXPECT_EQ(w.pixelColumn(0), 0);
  EXPECT_EQ(w.pixelColumn(639), 639);
  EXPECT_EQ(w.pixelRow(0), 479);
  EXPECT_EQ(w.pixelRow(479), 0);
  EXPECT_EQ(w.pixelColumn(0.5), 0);
  EXPECT_EQ(w.pixelColumn(1.5), 2);
  EXPECT_EQ(w.pixelColumn(2.5), 2);
  // 479 - 478.5 = 0.5 rounds to 0. Rounding y first would give 478 and so row 1, so the flip has
  // to come before the rounding.
  EXPECT_EQ(w.pixelRow(478.5), 0);
}

TEST(FillBox, ClipsToTheScreenEdges) {
  Screen screen;  // one world unit per pixel, y up from the bottom row
  // y = 3 maps to row 479 - 3 = 476; the negative corner is cut back to column 0 and row 479.
  screen.fillBox(-10, -10, 5, 3, 2);
  EXPECT_EQ(pixelsOff(screen.framebuffer(), {0, 5, 476, 479}, 2), 0);
  screen.clear();
  screen.fillBox(630, 470, 700, 900, 3);
  EXPECT_EQ(pixelsOff(screen.framebuffer(), {630, 639, 0, 9}, 3), 0);
  screen.clear();
  // 1e30 is far beyond the range of int, so the limits must be applied before a coordinate becomes
  // a pixel number.
  screen.fillBox(-1e30f, -1e30f, 1e30f, 1e30f, 5);
  EXPECT_EQ(pixelsOff(screen.framebuffer(), kWholeScreen, 5), 0);
}

TEST(FillBox, WhollyOffScreenPaintsNothing) {
  Screen screen;
  const Framebuffer blank = screen.framebuffer();
  // Each box misses the screen on one axis only, by a single unit at its nearer side. Merely
  // clamping its corners would paint a line along that edge.
  screen.fillBox(-20, 10, -1, 20, 7);     // left
  screen.fillBox(640, 10, 700, 20, 7);    // right
  screen.fillBox(10, 480, 20, 1e30f, 7);  // above
  screen.fillBox(10, -5, 20, -1, 7);      // below
  EXPECT_EQ(screen.framebuffer(), blank);
}

TEST(FillBox, KeepsColoursWithinThePalette) {
  Screen screen;
  // 25 comes out as 9, its low four bits.
  screen.fillBox(0, 0, 639, 479, 16 + 9);
  EXPECT_EQ(pixelsOff(screen.framebuffer(), kWholeScreen, 9), 0);
}

// Starts from a screen filled with colour 6, which is neither the 0 behind a character nor an ink
// used in these tests, so both parts of a painted cell differ from untouched screen.
class Text : public ::testing::Test {
 protected:
  static constexpr int kBackground = 6;
  void SetUp() override { screen_.fillBox(0, 0, 639, 479, kBackground); }

  // The cell at (row, column) shows glyph c in ink on colour 0.
  void expectCell(int row, int column, unsigned char c, int ink) const {
    const Glyph& glyph = glyphFor(c);
    int off = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        const int expected = (glyph[y] & (0x80 >> x)) != 0 ? ink : 0;
        // Text rows and columns count from 1, so column 5 begins 4 * kGlyphWidth pixels from the
        // left.
        off += screen_.framebuffer().at((column - 1) * kGlyphWidth + x,
                                        (row - 1) * kGlyphHeight + y) != expected
                   ? 1
                   : 0;
      }
    }
    EXPECT_EQ(off, 0) << "cell " << row << "," << column;
  }

  // Pixels outside the given cells that no longer show the background.
  int touchedOutside(std::initializer_list<std::pair<int, int>> cells) const {
    int touched = 0;
    for (int row = 0; row < kScreenHeight; ++row) {
      for (int column = 0; column < kScreenWidth; ++column) {
        bool inCell = false;
        // Divides a pixel's position back into a cell counted from 1, the inverse of the sum in
        // expectCell. With an empty list inCell stays false and every pixel is checked.
        for (const auto& [r, c] : cells) {
          inCell = inCell || (row / kGlyphHeight + 1 == r && column / kGlyphWidth + 1 == c);
        }
        touched += !inCell && screen_.framebuffer().at(column, row) != kBackground ? 1 : 0;
      }
    }
    return touched;
  }

  Screen screen_;
};

TEST_F(Text, PaintsWholeCellsAndMovesTheCursor) {
  screen_.setTextColour(14);
  screen_.moveCursor(3, 5);
  screen_.writeText("Ab", false);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(3, 7));
  screen_.writeText("%", true);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(4, 1));
  expectCell(3, 5, 'A', 14);
  expectCell(3, 6, 'b', 14);
  expectCell(3, 7, '%', 14);
  // The line break writes nothing: the rest of row 3 keeps the background.
  EXPECT_EQ(touchedOutside({{3, 5}, {3, 6}, {3, 7}}), 0);
}

TEST_F(Text, BareLineBreakPaintsNothing) {
  screen_.moveCursor(10, 40);
  screen_.writeText("", true);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(11, 1));
  EXPECT_EQ(touchedOutside({}), 0);
}

TEST_F(Text, WrapsPastColumn80AndDropsTextBelowRow30) {
  screen_.moveCursor(1, 80);
  screen_.writeText("XY", false);
  expectCell(1, 80, 'X', 15);
  expectCell(2, 1, 'Y', 15);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(2, 2));
  screen_.moveCursor(30, 80);
  // Z takes the last cell; ! and ? would fall on row 31 and are dropped. Nothing scrolls, or X and
  // Y would leave their cells.
  screen_.writeText("Z!?", true);
  screen_.writeText("more", true);
  expectCell(30, 80, 'Z', 15);
  EXPECT_EQ(touchedOutside({{1, 80}, {2, 1}, {30, 80}}), 0);
  // After two line breaks and another text the cursor is still on row 31 and goes no lower.
  EXPECT_EQ(screen_.cursorRow(), kTextRows + 1);
}

TEST_F(Text, MoveCursorClampsToTheTextGrid) {
  // Each coordinate is limited by itself. Row 31 can be reached by writing but not by moveCursor.
  screen_.moveCursor(0, 100);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(1, 80));
  screen_.moveCursor(40, -3);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(30, 1));
}

TEST_F(Text, ClearBlanksTheScreenAndHomesTheCursorButKeepsTheColour) {
  screen_.setTextColour(13);
  screen_.moveCursor(12, 34);
  screen_.clear();
  EXPECT_EQ(pixelsOff(screen_.framebuffer(), kWholeScreen, 0), 0);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(1, 1));
  EXPECT_EQ(screen_.textColour(), 13);
}

TEST_F(Text, WriteFormattedWritesTheFilledTemplate) {
  // Used in order: # takes the 4, & takes the string whole, and the spaces of the template stay.
  const FormatItem items[] = {4.0, "Off"};
  screen_.moveCursor(18, 1);
  screen_.writeFormatted("  #  &", items, true);
  EXPECT_EQ(std::pair(screen_.cursorRow(), screen_.cursorColumn()), std::pair(19, 1));
  const std::string_view written = "  4  Off";
  for (int i = 0; i < static_cast<int>(written.size()); ++i) {
    expectCell(18, i + 1, static_cast<unsigned char>(written[i]), 15);
  }
}

}  // namespace
}  // namespace ruitvlk
