// Packed resume points give back exactly the point they were made from, whatever the grid
// holds: one value, a few of them in any proportion, many, or values no grid of the program
// holds (negative, above 15).
#include "runs/packed_point.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace ruitvlk::replay {
namespace {

ResumePoint pointWith(const std::function<std::int16_t(int)>& cellAt) {
  ResumePoint point;
  point.at = {4711, 4700};
  point.state.table = {0, 2, 3, 0, 5, 0, 9, 0, 11};
  point.state.geval = 'u';
  point.state.startvul = 0.3f;
  point.state.liveColour = 9;
  point.random = 0xDEADBEEF;
  point.queued = {"a", std::string("\0\x48", 2)};
  point.breakPending = true;
  point.keysTaken = 17;
  for (int i = 0; i < kGridSize * kGridSize; ++i) {
    point.state.grid.cells[i] = cellAt(i);
  }
  return point;
}

TEST(PackedPoint, UnpacksToThePointItWasMadeFrom) {
  std::mt19937 random(3);
  const std::function<std::int16_t(int)> grids[] = {
      [](int) { return std::int16_t{0}; },
      [](int i) { return std::int16_t(i % 97 == 0 ? 3 : 0); },
      [&](int) { return std::int16_t(random() % 3 == 0 ? 9 : 0); },
      // Eleven values, one of them in most cells.
      [&](int) { return std::int16_t(random() % 4 != 0 ? 11 : random() % 11); },
      // Sixteen values alike: the fixed width is shorter than the unary code.
      [&](int) { return std::int16_t(random() % 16); },
      [&](int) { return std::int16_t(int(random() % 40) - 20); },
      [](int i) { return std::int16_t(i * 7919); },
  };
  for (const auto& grid : grids) {
    const ResumePoint point = pointWith(grid);
    const PackedPoint packed(point);
    const ResumePoint back = packed.unpack();
    EXPECT_EQ(back.state.grid, point.state.grid);
    EXPECT_EQ(back.at.pass, point.at.pass);
    EXPECT_EQ(back.at.sweeps, point.at.sweeps);
    EXPECT_EQ(back.state.table, point.state.table);
    EXPECT_EQ(back.state.geval, point.state.geval);
    EXPECT_EQ(back.state.startvul, point.state.startvul);
    EXPECT_EQ(back.state.liveColour, point.state.liveColour);
    EXPECT_EQ(back.random, point.random);
    EXPECT_EQ(back.queued, point.queued);
    EXPECT_EQ(back.breakPending, point.breakPending);
    EXPECT_EQ(back.keysTaken, point.keysTaken);
    EXPECT_EQ(packed.pass(), 4711);
  }
}

}  // namespace
}  // namespace ruitvlk::replay
