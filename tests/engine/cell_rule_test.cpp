#include "engine/cell_rule.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace ruitvlk {
namespace {

using CaseTable = std::array<std::array<int, 5>, 5>;  // [b1][b2]

struct CaseExpectation {
  char geval;
  CaseTable odd;   // x * y odd
  CaseTable even;  // x * y even
};

constexpr CaseTable kSum{
    {{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}, {4, 5, 6, 7, 8}}};
constexpr CaseTable kHalfProduct{
    {{0, 0, 0, 0, 0}, {0, 0, 1, 1, 2}, {0, 1, 2, 3, 4}, {0, 1, 3, 4, 6}, {0, 2, 4, 6, 8}}};
constexpr CaseTable kHalfSquares{
    {{0, 0, 2, 4, 8}, {0, 0, 2, 4, 8}, {2, 2, 0, 2, 6}, {4, 4, 2, 0, 4}, {8, 8, 6, 4, 0}}};
constexpr CaseTable kDifference{
    {{0, 1, 2, 3, 4}, {1, 0, 1, 2, 3}, {2, 1, 0, 1, 2}, {3, 2, 1, 0, 1}, {4, 3, 2, 1, 0}}};
constexpr CaseTable kB1{
    {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}}};
constexpr CaseTable kB2{
    {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}};
constexpr CaseTable kEightMinusB2{
    {{8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}, {8, 7, 6, 5, 4}}};

const CaseExpectation kCases[] = {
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
  const std::int16_t evenProducts[] = {2, 12, 10000};
  for (const CaseExpectation& c : kCases) {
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
  EXPECT_EQ(combinedValue('z', 1, 3, 1), 1);
  EXPECT_EQ(combinedValue('z', 3, 3, 1), 4);
}

TEST(RuleLookup, MapsThroughTheTableAndIgnoresTheCellsOwnValue) {
  StateTable table{};
  table[8] = stateColour[8];
  const RuleLookup lookup('i', table);
  EXPECT_EQ(lookup.newValue(false, 0, 0), 11);  // no live neighbour, even product: v = 8
  EXPECT_EQ(lookup.newValue(true, 0, 0), 0);

  CellGrid grid;
  grid.at(2, 2) = 11;  // the cell itself is live: it plays no part
  grid.at(1, 1) = 1;   // one diagonal neighbour of (2, 2), colour 1
  applyCellRule(grid, RuleLookup('a', StateTable{0, 2, 0, 0, 0, 0, 0, 0, 0}), 2, 2);
  EXPECT_EQ(grid.at(2, 2), 2);
}

TEST(RuleLookup, EveryEntryOffWritesZero) {
  const StateTable allOff{};
  for (char geval : kCaseLetters) {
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

TEST(CountNeighbours, DiagonalAndOrthogonalAreSeparateAndColourBlind) {
  CellGrid grid;
  grid.at(4, 4) = 1;
  grid.at(6, 6) = 11;
  grid.at(5, 4) = 3;
  grid.at(4, 5) = 9;
  grid.at(6, 5) = 2;
  grid.at(5, 5) = 4;  // the cell itself
  const NeighbourCounts counts = countNeighbours(grid, 5, 5);
  EXPECT_EQ(counts.b1, 2);
  EXPECT_EQ(counts.b2, 3);
}

}  // namespace
}  // namespace ruitvlk
