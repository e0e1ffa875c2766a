/*
 * Checks the order in which the inner cells are visited, from the 2 by 2 centre block outwards
 * ring by ring, and what that order means for an update made in place. The order tests compare the
 * reference's walk and the runs of a ring with coordinates worked out by hand. The sweep tests
 * choose a table, sweep a grid and read its cells afterwards. Each new value is written back at
 * once, so later cells see it, and the expected grids depend on that.
 */
#include "engine/ring_sweep.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ring_order.h"
#include "tests/reference/reference_sweep.h"

namespace ruitvlk {
namespace {

using Cell = std::pair<int, int>;

std::vector<Cell> visitOrder() {
  std::vector<Cell> order;
  reference::forEachCellInRingOrder([&](int x, int y) { order.emplace_back(x, y); });
  return order;
}

// The ring is the distance to the nearest edge: 0 on the border, 50 for the centre block. Cell (1,
// 2) gives min(1, 2, 100, 99) = 1.
int ringOf(int x, int y) {
  return std::min({x, y, kLastIndex - x, kLastIndex - y});
}

TEST(RingOrder, StartsWithTheCentreBlockAndVisitsEveryInnerCellOnce) {
  const std::vector<Cell> order = visitOrder();
  ASSERT_EQ(order.size(), static_cast<size_t>(kInnerCellCount));
  EXPECT_EQ(order[0], Cell(50, 50));
  EXPECT_EQ(order[1], Cell(51, 50));
  EXPECT_EQ(order[2], Cell(51, 51));
  EXPECT_EQ(order[3], Cell(50, 51));
  EXPECT_EQ(order.back(), Cell(1, 2));

  std::vector<int> visits(kGridSize * kGridSize, 0);
  int previousRing = kInnermostRing;
  for (const auto& [x, y] : order) {
    ++visits[CellGrid::index(x, y)];
    const int ring = ringOf(x, y);
    // The ring number may stay or drop by one but never rise, so with single visits each ring is
    // finished before the next one out begins.
    EXPECT_TRUE(ring == previousRing || ring == previousRing - 1) << x << "," << y;
    previousRing = ring;
  }
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      // Counting per cell catches a duplicate that hides a gap, which the size check alone would
      // let through.
      EXPECT_EQ(visits[CellGrid::index(x, y)], ringOf(x, y) == 0 ? 0 : 1) << x << "," << y;
    }
  }
}

TEST(RingOrder, RunsOfAMiddleRingAndTheOutermost) {
  struct Expected {
    int r;
    std::array<Cell, 4> firsts;
    std::array<Cell, 4> lasts;
    std::array<int, 4> lengths;
  };
  // The row runs hold both corners and the column runs neither, so ring 30 has 42 cells in a row
  // run and 40 in a column run.
  const Expected rings[] = {
      {30,
       {{{30, 30}, {71, 31}, {71, 71}, {30, 70}}},
       {{{71, 30}, {71, 70}, {30, 71}, {30, 31}}},
       {42, 40, 42, 40}},
      {1,
       {{{1, 1}, {100, 2}, {100, 100}, {1, 99}}},
       {{{100, 1}, {100, 99}, {1, 100}, {1, 2}}},
       {100, 98, 100, 98}},
  };
  for (const Expected& e : rings) {
    const auto runs = ringRuns(e.r);
    int total = 0;
    for (int i = 0; i < 4; ++i) {
      const RingRun& run = runs[i];
      EXPECT_EQ(run.length, e.lengths[i]) << "ring " << e.r << " run " << i + 1;
      EXPECT_EQ(Cell(run.x, run.y), e.firsts[i]) << "ring " << e.r << " run " << i + 1;
      const int n = run.length - 1;
      EXPECT_EQ(Cell(run.x + n * run.dx, run.y + n * run.dy), e.lasts[i])
          << "ring " << e.r << " run " << i + 1;
      total += run.length;
    }
    // Four sides of 102 - 2r cells less the four shared corners: for ring 30, 42 + 40 + 42 + 40 =
    // 164.
    EXPECT_EQ(total, 404 - 8 * e.r);
  }
  // The innermost ring is 2 by 2, so its row runs take all four cells and its column runs are
  // empty.
  EXPECT_EQ(ringRuns(50)[1].length, 0);
  EXPECT_EQ(ringRuns(50)[3].length, 0);
}

Automaton automatonWithTable(StateTable table, char geval = 'a') {
  Automaton state;
  state.table = table;
  state.geval = geval;
  return state;
}

TEST(RingSweep, WritesInPlaceSoTheCentreDeathSpreadsNothing) {
  Automaton state = automatonWithTable({0, 2, 0, 0, 0, 0, 0, 0, 0});
  state.grid.at(50, 50) = 3;
  sweepGrid(state);
  EXPECT_EQ(state.grid, CellGrid{});

  // A simultaneous update from a copy would have made the eight neighbours live instead.
  Automaton before = automatonWithTable(state.table);
  before.grid.at(50, 50) = 3;
  CellGrid simultaneous = before.grid;
  for (int x = 49; x <= 51; ++x) {
    for (int y = 49; y <= 51; ++y) {
      // A fresh copy for each cell keeps the updates from seeing one another.
      Automaton copy = before;
      reference::referenceUpdateCell(copy, x, y);
      simultaneous.at(x, y) = copy.grid.at(x, y);
    }
  }
  EXPECT_EQ(simultaneous.at(49, 49), 2);
  EXPECT_EQ(simultaneous.at(51, 50), 2);
}

CellGrid patternedGrid() {
  CellGrid grid;
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      // The factors scatter live cells over the border as well: (0, 37) gives 481 % 5 = 1, so it
      // is live with colour 1 + 37 % 11 = 5.
      grid.at(x, y) = static_cast<std::int16_t>((x * 7 + y * 13) % 5 < 2 ? 1 + (x + y) % 11 : 0);
    }
  }
  return grid;
}

TEST(RingSweep, BorderNeverChangesAndAllOffKillsEveryInnerCell) {
  Automaton state = automatonWithTable({1, 0, 3, 0, 5, 0, 9, 0, 11}, 'i');
  state.grid = patternedGrid();
  const CellGrid seeded = state.grid;
  for (int i = 0; i < 200; ++i) {
    sweepGrid(state);
    state.geval = kGevals[i % kGevals.size()];
  }
  for (int i = 0; i < kGridSize; ++i) {
    for (const auto& [x, y] : {Cell(i, 0), Cell(i, kLastIndex), Cell(0, i), Cell(kLastIndex, i)}) {
      EXPECT_EQ(state.grid.at(x, y), seeded.at(x, y)) << x << "," << y;
    }
  }

  // With every entry zero, a cell becomes 0 whichever entry its neighbours select.
  state.table = StateTable{};
  sweepGrid(state);
  for (int y = 1; y <= 100; ++y) {
    for (int x = 1; x <= 100; ++x) {
      EXPECT_EQ(state.grid.at(x, y), 0) << x << "," << y;
    }
  }
  EXPECT_EQ(state.grid.at(0, 37), seeded.at(0, 37));
}

TEST(RingSweep, CallsTheCheckBeforeEveryCellAndStopsWhereItThrows) {
  Automaton state = automatonWithTable({1, 0, 0, 0, 0, 0, 0, 0, 0});
  int checks = 0;
  sweepGrid(state, [&](int place) { EXPECT_EQ(place, checks++); });
  EXPECT_EQ(checks, kInnerCellCount);

  // Entry 0 On: cells with no live neighbour come alive. Stopping before the third cell
  // leaves exactly the first two updated.
  Automaton fresh = automatonWithTable({1, 0, 0, 0, 0, 0, 0, 0, 0});
  int count = 0;
  struct Stop {};
  EXPECT_THROW(sweepGrid(fresh,
                         [&](int) {
                           if (++count == 3) {
                             throw Stop{};
                           }
                         }),
               Stop);
  EXPECT_EQ(fresh.grid.at(50, 50), 1);
  EXPECT_EQ(fresh.grid.at(51, 50), 0);  // it saw (50, 50) already live: b2 = 1
  EXPECT_EQ(fresh.grid.at(51, 51), 0);
}

}  // namespace
}  // namespace ruitvlk
