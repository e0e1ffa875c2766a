// The program from start-up to the end, driven through the headless backend.
#include <gtest/gtest.h>

#include <cstdio>

#include "builds/first_build_random.h"
#include "engine/ring_sweep.h"
#include "program/control_panel.h"
#include "program/grid_window.h"
#include "tests/support/replay_fixture.h"

namespace ruitvlk {
namespace {

using testing::runHeadless;
using testing::showsGrid;
using testing::showsText;

CellGrid sweptOnce(CellGrid grid, char geval, StateTable table) {
  Automaton state;
  state.grid = grid;
  state.geval = geval;
  state.table = table;
  sweepGrid(state);
  return state.grid;
}

constexpr StateTable kStartTable{0, 0, 3, 0, 0, 0, 9, 0, 0};

TEST(ProgramCycle, StartUpScreenShowsThePanelAndTheSeededGridBeforeAnySweep) {
  const auto result = runHeadless("", 1);
  const Framebuffer& screen = result.screen;
  EXPECT_EQ(result.sweeps, 0);
  EXPECT_EQ(result.passes, 1);
  EXPECT_EQ(result.state.table, kStartTable);
  EXPECT_EQ(result.state.liveColour, 3);

  // The whole panel, rendered as it should be, matches pixel for pixel, empty rows included.
  Screen expected;
  auto line = [&](int row, int column, int colour, std::string_view text) {
    expected.moveCursor(row, column);
    expected.setTextColour(colour);
    expected.writeText(text, false);
  };
  line(1, 1, 13, "||Ruitvlakker||");
  line(3, 1, 2, "(Controls)");
  line(5, 1, 15, "* geval :");
  line(6, 1, 15, "a: b1 + b2   ");
  line(7, 1, 2, "(azertyui)");
  line(9, 1, 15, "* startvul % :");
  const double startvul = result.state.startvul;
  const FormatItem fill[] = {startvul};
  line(10, 1, 15, formatField("  #.## ", fill));
  line(11, 1, 2, "(.+-)");
  line(13, 1, 15, "* state # :");
  const char* const lines[] = {"  0  Off", "  1  Off", "  2   On", "  3  Off", "  4  Off",
                               "  5  Off", "  6   On", "  7  Off", "  8  Off"};
  const int colours[] = {8, 8, 3, 8, 8, 8, 9, 8, 8};
  for (int k = 0; k < 9; ++k) {
    line(14 + k, 1, colours[k], lines[k]);
  }
  line(23, 1, 2, "(012345678)");
  line(25, 1, 15, "* Pause :");
  line(25, 10, 2, "(p)");
  line(27, 1, 15, "* End :");
  line(27, 8, 2, "(SPATIE)");
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kGridColumns.first; ++column) {
      ASSERT_EQ(screen.at(column, row), expected.framebuffer().at(column, row))
          << "panel pixel (" << column << ", " << row << ")";
    }
  }
  EXPECT_TRUE(showsGrid(screen, result.state.grid));
}

TEST(ProgramCycle, AKeyWaitingDuringASweepActsInTheNextPassAndShowsOnePassLater) {
  const auto seeded = runHeadless("", 1);
  // "2" is typed during pass 1, so the first sweep already runs with entry 2 Off.
  const auto result = runHeadless("1:2", 2);
  EXPECT_EQ(result.sweeps, 1);
  EXPECT_TRUE(showsText(result.screen, 16, 1, 8, "  2  Off"));
  EXPECT_TRUE(showsText(result.screen, 20, 1, 9, "  6   On"));
  const StateTable entryTwoOff{0, 0, 0, 0, 0, 0, 9, 0, 0};
  EXPECT_EQ(result.state.grid, sweptOnce(seeded.state.grid, 'a', entryTwoOff));
  EXPECT_TRUE(showsGrid(result.screen, result.state.grid));

  // Pressed again in the next pass: exactly one sweep ran with the entry toggled.
  const auto twice = runHeadless("1:2 2:2", 3);
  EXPECT_EQ(twice.state.table, kStartTable);
  EXPECT_EQ(twice.state.grid,
            sweptOnce(sweptOnce(seeded.state.grid, 'a', entryTwoOff), 'a', kStartTable));
  EXPECT_TRUE(showsText(twice.screen, 16, 1, 3, "  2   On"));
}

TEST(ProgramCycle, AGevalAppliesFromTheNextSweepsFirstCell) {
  const auto seeded = runHeadless("", 1);
  const auto result = runHeadless("1:t", 2);
  EXPECT_EQ(result.state.geval, 't');
  EXPECT_EQ(result.state.grid, sweptOnce(seeded.state.grid, 't', kStartTable));
  EXPECT_TRUE(showsText(result.screen, 6, 1, 15, gevalLine('t')));
  // The case line of the pass in which the key was pressed still showed "a".
  EXPECT_TRUE(showsText(seeded.screen, 6, 1, 15, gevalLine('a')));
}

TEST(ProgramCycle, RestartsClearTheScreenAndSeedAgainKeepingTableAndCase) {
  const auto seeded = runHeadless("", 1);
  const auto result = runHeadless("1:e 2:1 3:.", 4);
  EXPECT_EQ(result.sweeps, 2);  // the restart of pass 3 runs no sweep before pass 4
  EXPECT_EQ(result.state.geval, 'e');
  EXPECT_EQ(result.state.table, (StateTable{0, 2, 3, 0, 0, 0, 9, 0, 0}));
  EXPECT_NE(result.state.startvul, seeded.state.startvul);
  EXPECT_NE(result.state.grid, seeded.state.grid);
  EXPECT_EQ(result.state.liveColour, 2);  // entry 1 is now the lowest On entry
  EXPECT_TRUE(showsGrid(result.screen, result.state.grid));

  // "+" at 12:00 (startvul 0.55) restarts with startvul + 0.1.
  const auto plus = runHeadless("1:+", 2);
  EXPECT_EQ(plus.sweeps, 0);
  EXPECT_EQ(plus.state.startvul, seeded.state.startvul + 0.1f);
  EXPECT_TRUE(showsGrid(plus.screen, plus.state.grid));
}

// The first clock time from `from` on, in hundredths, whose start-up draw satisfies `wanted`.
template <class Wanted>
std::string clockWhoseFirstDraw(int from, Wanted wanted) {
  for (int hundredths = from;; ++hundredths) {
    FirstBuildRandom random([hundredths] { return std::int64_t{hundredths} * 10000; });
    random.seedFromClock();
    if (wanted(static_cast<float>(random.nextRandom()))) {
      char clock[32];
      std::snprintf(clock, sizeof clock, "%02d:%02d:%02d.%02d", hundredths / 360000,
                    hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
      return clock;
    }
  }
}

TEST(ProgramCycle, FillStepsBeyondTheirLimitsChangeNothingAndRestartNothing) {
  const std::string high = clockWhoseFirstDraw(360000, [](float d) { return d >= 0.9f; });
  const auto plus = runHeadless("1:+", 2, 1, high);
  EXPECT_EQ(plus.sweeps, 1);
  EXPECT_EQ(plus.state.startvul, runHeadless("", 1, 1, high).state.startvul);

  const std::string low = clockWhoseFirstDraw(360000, [](float d) { return d <= 0.1f; });
  const auto minus = runHeadless("1:-", 2, 1, low);
  EXPECT_EQ(minus.sweeps, 1);
  EXPECT_EQ(minus.state.startvul, runHeadless("", 1, 1, low).state.startvul);
  // The same key where the limit allows it restarts.
  EXPECT_EQ(runHeadless("1:+", 2, 1, low).sweeps, 0);
}

TEST(ProgramCycle, ManyRestartsInARowLeaveTheSameScreenAsOne) {
  std::string keys;
  for (int pass = 1; pass <= 60; ++pass) {
    keys += std::to_string(pass) + ":. ";
  }
  const auto result = runHeadless(keys, 61);
  EXPECT_EQ(result.passes, 61);
  EXPECT_EQ(result.sweeps, 0);
  EXPECT_TRUE(showsGrid(result.screen, result.state.grid));
}

TEST(ProgramCycle, EveryEntryOffThenARestartKeepsTheLiveColour) {
  const auto result = runHeadless("1:2 2:6 3:.", 4);
  EXPECT_EQ(result.state.table, StateTable{});
  EXPECT_EQ(result.state.liveColour, 3);
  bool anyLive = false;
  for (std::int16_t cell : result.state.grid.cells) {
    EXPECT_TRUE(cell == 0 || cell == 3);
    anyLive = anyLive || cell == 3;
  }
  EXPECT_TRUE(anyLive);
}

TEST(ProgramCycle, PauseWaitsForAKeyAndThrowsOneKeyAway) {
  struct Case {
    const char* keys;
    long passes;
    char geval;
    long reachedPasses;
    EndReason end;
  };
  const Case cases[] = {
      // The "t" that ends the pause is thrown away.
      {"1:p 2:t", 3, 'a', 3, EndReason::Script},
      // Shift ends it and queues nothing; the next key typed is carried out.
      {"1:p 2:shift 2:t", 2, 't', 2, EndReason::Script},
      // Keys already queued do not end it; the oldest of them is thrown away afterwards.
      {"1:p 1:t 1:z 2:shift", 2, 'z', 2, EndReason::Script},
      // A space bar that ends a pause does not end the program.
      {"1:p 2:space", 3, 'a', 3, EndReason::Script},
      // A pause that finds the script used up ends the run there.
      {"1:p", 5, 'a', 1, EndReason::Script},
  };
  for (const Case& c : cases) {
    const auto result = runHeadless(c.keys, c.passes);
    EXPECT_EQ(result.state.geval, c.geval) << c.keys;
    EXPECT_EQ(result.passes, c.reachedPasses) << c.keys;
    EXPECT_EQ(result.end, c.end) << c.keys;
  }
}

TEST(ProgramCycle, TheSpaceBarEndsEvenAsTheFirstKey) {
  for (int build : {1, 2}) {
    const auto result = runHeadless("1:space 2:t", 5, build);
    EXPECT_EQ(result.end, EndReason::Quit);
    EXPECT_EQ(result.passes, 1);
    EXPECT_EQ(result.sweeps, 0);
  }
}

}  // namespace
}  // namespace ruitvlk
