/*
 * Pins down how a cell gets its next value: the counts b1 and b2 of live neighbours and the parity
 * of x * y are combined by the geval letter into a number from 0 to 8, which picks an entry of the
 * state table. The tests go in stages, first combinedValue alone against written-out tables, then
 * RuleLookup with the state table added, and last a sweep that also counts the neighbours.
 */
#include "engine/cell_rule.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/ring_sweep.h"

namespace ruitvlk {
namespace {

using GevalTable = std::array<std::array<int, 5>, 5>;  // [b1][b2]

struct GevalExpectation {
  char geval;
  GevalTable odd;   // x * y odd
  GevalTable even;  // x * y even
};

constexpr GevalTable kSum{
    {{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}, {4, 5, 6, 7, 8}}};
// b1 * b2 / 2 rounded down, so 3 and 3 give 4.
constexpr GevalTable kHalfProduct{
    {{0, 0, 0, 0, 0}, {0, 0, 1, 1, 2}, {0, 1, 2, 3, 4}, {0, 1, 3, 4, 6}, {0, 2, 4, 6, 8}}};
// Half the difference of the squares without its sign, an exact half going to the even neighbour:
// 1 and 4 give 15 / 2 = 7.5, so 8.
constexpr GevalTable kHalfSquares{
    {{0, 0, 2, 4, 8}, {0, 0, 2, 4, 8}, {2, 2, 0, 2, 6}, {4, 4, 2, 0, 4}, {8, 8, 6, 4, 0}}};
constexpr GevalTable kDifference{
    {{0, 1, 2, 3, 4}, {1, 0, 1, 2, 3}, {2, 1, 0, 1, 2}, {3, 2, 1, 0, 1}, {4, 3, 2, 1, 0}}};
constexpr GevalTable kB1{
    {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}}};
constexpr GevalTable kB2{
    {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}};
constexpr GevalTable kEightMinusB2{
    {{8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}}};

// Only u and i depend on the parity. The other letters repeat one table, which checks that parity
// leaves them alone.
const GevalExpectation kCases[] = {
    {'a', kSum, kSum},
    {'z', kHalfProduct, kHalfProduct},
    {'e', kHalfSquares, kHalfSquares},
    {'r', kDifference, kDifference},
    {'t', kB1, kB1},
    {'y', kB2, kB2},
    {'u', kB1, kB2},
    {'i', kB1, kEightMinusB2},
};

TEST(CombinedValue, EveryCaseOverAllCountsAndBothParities) {
  // Products standing for odd and even x * y, including the largest an inner cell has.
  const std::int16_t oddProducts[] = {1, 15, 9801};
  // The largest products are 99 * 99 = 9801 among the odd ones and 100 * 100 = 10000 among the
  // even ones.
  const std::int16_t evenProducts[] = {2, 12, 10000};
  for (const GevalExpectation& c : kCases) {
    for (std::int16_t b1 = 0; b1 <= 4; ++b1) {
      for (std::int16_t b2 = 0; b2 <= 4; ++b2) {
        for (std::int16_t p : oddProducts) {
          EXPECT_EQ(combinedValue(c.geval, b1, b2, p), c.odd[b1][b2])
              << c.geval << " b1=" << b1 << " b2=" << b2 << " p=" << p;
        }
        for (std::int16_t p : evenProducts) {
          EXPECT_EQ(combinedValue(c.geval, b1, b2, p), c.even[b1][b2])
              << c.geval << " b1=" << b1 << " b2=" << b2 << " p=" << p;
        }
      }
    }
  }
}

TEST(CombinedValue, HalvesOfERoundToEvenAndZFloors) {
  // (b1, b2) pairs whose "e" value is an exact half before rounding.
  EXPECT_EQ(combinedValue('e', 0, 1, 1), 0);  // 0.5
  EXPECT_EQ(combinedValue('e', 1, 2, 1), 2);  // 1.5
  EXPECT_EQ(combinedValue('e', 2, 3, 1), 2);  // 2.5
  EXPECT_EQ(combinedValue('e', 3, 4, 1), 4);  // 3.5
  EXPECT_EQ(combinedValue('e', 0, 3, 1), 4);  // 4.5
  EXPECT_EQ(combinedValue('e', 1, 4, 1), 8);  // 7.5
  EXPECT_EQ(combinedValue('z', 1, 1, 1), 0);
  // 1.5 becomes 1 here, where rounding to even would give 2; the other two z values come out the
  // same either way.
  EXPECT_EQ(combinedValue('z', 1, 3, 1), 1);
  EXPECT_EQ(combinedValue('z', 3, 3, 1), 4);
}

TEST(RuleLookup, MapsThroughTheTableAndIgnoresTheCellsOwnValue) {
  StateTable table{};
  table[8] = stateColour[8];
  const RuleLookup lookup('i', table);
  EXPECT_EQ(lookup.newValue(false, 0, 0), 11);  // no live neighbour, even product: v = 8
  // For an odd product i takes b1, here 0, and entry 0 is Off.
  EXPECT_EQ(lookup.newValue(true, 0, 0), 0);
}

TEST(RuleLookup, EveryEntryOffWritesZero) {
  const StateTable allOff{};
  for (char geval : kGevals) {
    const RuleLookup lookup(geval, allOff);
    for (int odd = 0; odd < 2; ++odd) {
      for (int b1 = 0; b1 <= 4; ++b1) {
        for (int b2 = 0; b2 <= 4; ++b2) {
          EXPECT_EQ(lookup.newValue(odd, b1, b2), 0);
        }
      }
    }
  }
}

TEST(CellRule, CountsDiagonalAndOrthogonalApartAndIgnoresColoursAndTheCellItself) {
  // (50, 50) is the sweep's first cell, so it sees exactly these values.
  Automaton state;
  // Two live diagonal neighbours make b1 = 2, and the three orthogonal ones below make b2 = 3. So
  // t leads to entry 2, y to entry 3 and a to entry 5.
  state.grid.at(49, 49) = 1;
  state.grid.at(51, 51) = 11;
  state.grid.at(50, 49) = 3;
  state.grid.at(49, 50) = 9;
  state.grid.at(51, 50) = 2;
  state.grid.at(50, 50) = 4;  // the cell itself plays no part
  const Automaton start = state;
  struct Case {
    char geval;
    int entry;  // the only On entry
  };
  for (const Case c : {Case{'t', 2}, Case{'y', 3}, Case{'a', 5}}) {
    // The sweep before has overwritten the grid, so each case begins again from the saved
    // neighbours.
    state = start;
    state.geval = c.geval;
    state.table = StateTable{};
    // With a single entry On, a wrong count would land on an Off entry and write 0.
    state.table[c.entry] = stateColour[c.entry];
    sweepGrid(state);
    EXPECT_EQ(state.grid.at(50, 50), cellValueOf(stateColour[c.entry])) << c.geval;
  }
}

}  // namespace
}  // namespace ruitvlk
