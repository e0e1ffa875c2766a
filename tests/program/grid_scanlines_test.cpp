// The line painting on its own, over grid windows other than the program's: the boxes then
// fall on other columns, their rows repeat other numbers of times, and the last chunk of a
// line overlaps the one before by other amounts. Wherever the painting says it is usable, it
// leaves the screen that drawing every box in ring order leaves.
#include "program/grid_scanlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "tests/reference/reference_drawing.h"

namespace ruitvlk {
namespace {

struct Window {
  float left, top, right, bottom;
};

CellGrid randomGrid(std::mt19937& random) {
  CellGrid grid;
  for (std::int16_t& cell : grid.cells) {
    cell = static_cast<std::int16_t>(random());
  }
  return grid;
}

TEST(GridScanlines, PaintsWhatTheBoxesDrawForOtherGridWindows) {
  std::mt19937 random(21);
  // The program's window (480 columns from column 133: a chunk at each edge, 29 between on
  // the screen's 16-byte columns); shifted by part of a box each way, so that the edges fall
  // elsewhere against those columns; with the boxes smaller on either axis or both, so that
  // they are five pixels more often than six and a box row's rows repeat fewer times.
  for (const Window window :
       {Window{-26.667f, 105.0f, 106.67f, 0.0f}, Window{-26.3f, 105.0f, 107.037f, 0.0f},
        Window{-27.1f, 104.6f, 106.237f, -0.4f}, Window{-20.0f, 106.0f, 113.337f, 1.0f},
        Window{-30.0f, 110.0f, 110.0f, 0.0f}, Window{-28.0f, 105.0f, 108.0f, 0.0f},
        Window{-26.667f, 112.0f, 106.67f, 0.0f}}) {
    // Held on the heap: two screens are more than the browser build's stack.
    const auto boxesHeld = std::make_unique<Screen>();
    Screen& boxes = *boxesHeld;
    ASSERT_TRUE(boxes.setWindow(window.left, window.top, window.right, window.bottom));
    const GridLayout layout(boxes.gridWindow());
    ASSERT_TRUE(layout.sharesEdges()) << "window from " << window.left << ", " << window.top;
    const GridScanlines lines(layout);
    ASSERT_TRUE(lines.usable()) << "window from " << window.left << ", " << window.top;
    for (int round = 0; round < 3; ++round) {
      const CellGrid grid = randomGrid(random);
      boxes.clear();
      reference::referenceDrawGrid(boxes, grid, [](int) {});
      CellColours colours;
      takeCellColours(grid, colours);
      const auto painted = std::make_unique<Framebuffer>();
      lines.paint(painted->pixels.data(), colours);
      const auto& expected = boxes.framebuffer().pixels;
      const auto differs =
          std::mismatch(painted->pixels.begin(), painted->pixels.end(), expected.begin()).first;
      const auto at = differs - painted->pixels.begin();
      ASSERT_EQ(differs, painted->pixels.end())
          << "window from " << window.left << ", " << window.top << ", round " << round
          << ": pixel (" << at % kScreenWidth << ", " << at / kScreenWidth << ")";
    }
  }
}

}  // namespace
}  // namespace ruitvlk
