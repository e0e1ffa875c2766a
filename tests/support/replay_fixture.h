// Shared helpers for the end-to-end tests: run the real cycle headless through the replay
// tool's library, and compare screens by their colour numbers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/screen.h"
#include "engine/ring_order.h"
#include "program/grid_window.h"
#include "runs/replay_run.h"
#include "session/clock_text.h"

namespace ruitvlk::testing {

inline replay::ReplayOptions headlessOptions(const std::string& keys, long passes, int build = 1,
                                             const std::string& clock = "12:00:00.00") {
  replay::ReplayOptions options;
  options.build = build;
  options.clockMicroseconds = parseClock(clock);
  auto script = replay::parseKeyScript(keys);
  EXPECT_TRUE(std::holds_alternative<std::vector<ScriptedKey>>(script)) << keys;
  options.keys = std::get<std::vector<ScriptedKey>>(script);
  options.passes = passes;
  return options;
}

inline replay::ReplayResult runHeadless(const std::string& keys, long passes, int build = 1,
                                        const std::string& clock = "12:00:00.00") {
  return replay::runReplay(headlessOptions(keys, passes, build, clock));
}

// Checks that the text cells at (row, column) show `text` in `colour` exactly as the screen
// writes it, background included.
inline ::testing::AssertionResult showsText(const Framebuffer& screen, int row, int column,
                                            int colour, std::string_view text) {
  Screen expected;
  expected.moveCursor(row, column);
  expected.setTextColour(colour);
  expected.writeText(text, false);
  const int top = (row - 1) * 16;
  const int left = (column - 1) * 8;
  for (int y = top; y < top + 16; ++y) {
    for (int x = left; x < left + 8 * static_cast<int>(text.size()); ++x) {
      if (screen.at(x, y) != expected.framebuffer().at(x, y)) {
        return ::testing::AssertionFailure()
               << "row " << row << " column " << column << " \"" << text << "\" in colour "
               << colour << ": pixel (" << x << ", " << y << ") is " << int(screen.at(x, y))
               << ", expected " << int(expected.framebuffer().at(x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Checks that the grid area shows every inner cell's colour at the middle of its box, and that
// the strip around it where the border would be stays colour 0.
inline ::testing::AssertionResult showsGrid(const Framebuffer& screen, const CellGrid& grid) {
  Screen mapping;
  mapping.setWindow(kGridWindowLeft, kGridWindowTop, kGridWindowRight, kGridWindowBottom);
  const GridWindow& window = mapping.gridWindow();
  for (int y = 1; y <= 100; ++y) {
    for (int x = 1; x <= 100; ++x) {
      const int column = (window.pixelColumn(x) + window.pixelColumn(x + 1)) / 2;
      const int row = (window.pixelRow(y) + window.pixelRow(y + 1)) / 2;
      if (screen.at(column, row) != grid.at(x, y)) {
        return ::testing::AssertionFailure()
               << "cell (" << x << ", " << y << ") shows " << int(screen.at(column, row)) << " at ("
               << column << ", " << row << "), holds " << grid.at(x, y);
      }
    }
  }
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 120; column < kScreenWidth; ++column) {
      const bool inGrid = column >= kGridColumns.first && column <= kGridColumns.last &&
                          row >= kGridRows.first && row <= kGridRows.last;
      if (!inGrid && screen.at(column, row) != 0) {
        return ::testing::AssertionFailure()
               << "pixel (" << column << ", " << row << ") outside the grid is "
               << int(screen.at(column, row));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ruitvlk::testing
