/*
 * Checks the automaton's start values, the switching of table entries and the seeding of the grid.
 * Seeding is fed a scripted draw function instead of a random generator, so the order of draws and
 * the comparison with startvul can be read off single cells.
 */
#include "engine/automaton_state.h"

#include <gtest/gtest.h>

#include "engine/random_seeding.h"

namespace ruitvlk {
namespace {

TEST(Automaton, StartValues) {
  Automaton state;
  state.grid.at(3, 3) = 5;
  // Made On beforehand, so the 0 expected below has to come from setStartValues.
  state.table[0] = 1;
  setStartValues(state, 0.25f);
  EXPECT_EQ(state.table, (StateTable{0, 0, 3, 0, 0, 0, 9, 0, 0}));
  EXPECT_EQ(state.geval, 'a');
  EXPECT_EQ(state.startvul, 0.25f);
  EXPECT_EQ(state.liveColour, 0);
}

TEST(Automaton, ToggleSwitchesBetweenOffAndTheEntrysColour) {
  StateTable table{0, 0, 3, 0, 0, 0, 9, 0, 0};
  toggleEntry(table, 6);
  EXPECT_EQ(table[6], 0.0f);
  toggleEntry(table, 6);
  EXPECT_EQ(table[6], 9.0f);
  // Entries 2 and 6 begin On and the others Off, so both directions are tried, and a second toggle
  // must restore the entry.
  for (int k = 0; k < kStateCount; ++k) {
    const float before = table[k];
    toggleEntry(table, k);
    EXPECT_TRUE(table[k] == 0.0f || table[k] == stateColour[k]);
    EXPECT_NE(table[k], before);
    toggleEntry(table, k);
    EXPECT_EQ(table[k], before);
  }
}

TEST(RandomSeeding, DrawOrderThresholdAndLiveColour) {
  Automaton state;
  state.table = {0, 0, 0, 0, 0, 6, 0, 10, 0};
  state.startvul = 0.5f;
  int draws = 0;
  // Draw n (1-based) is 0.5 exactly for n = 2 (cell (0, 1)): equal to startvul, so dead.
  // Every other even draw is below, odd draws above.
  seedGrid(
      state,
      [&] {
        ++draws;
        if (draws == 2) {
          return 0.5;
        }
        return draws % 2 == 0 ? 0.25 : 0.75;
      },
      [] {});
  EXPECT_EQ(draws, kGridSize * kGridSize);
  // Entries 5 and 7 are On; the lower one supplies the colour.
  EXPECT_EQ(state.liveColour, 6);
  EXPECT_EQ(state.grid.at(0, 0), 0);      // draw 1
  EXPECT_EQ(state.grid.at(0, 1), 0);      // draw 2, equal to startvul
  EXPECT_EQ(state.grid.at(0, 3), 6);      // draw 4
  // The second index runs fastest and border cells draw too: (1, 0) comes after the 102 draws of
  // (0, 0) to (0, 101).
  EXPECT_EQ(state.grid.at(1, 0), 0);      // draw 103
  EXPECT_EQ(state.grid.at(1, 1), 6);      // draw 104
  EXPECT_EQ(state.grid.at(101, 101), 6);  // draw 10404
}

TEST(RandomSeeding, LiveColourChoice) {
  struct Case {
    StateTable table;
    std::int16_t before;
    std::int16_t expected;
  };
  // The last case has no On entry, so the colour from before stays.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 6, 0, 10, 0}, 0, 6},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 1},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 9, 9},
  };
  for (const Case& c : cases) {
    Automaton state;
    state.table = c.table;
    state.liveColour = c.before;
    chooseLiveColour(state);
    EXPECT_EQ(state.liveColour, c.expected);
  }
}

}  // namespace
}  // namespace ruitvlk
