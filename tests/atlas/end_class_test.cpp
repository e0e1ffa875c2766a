// How the atlas tells the ends of runs apart: the store of recent grids, each class on a rule
// run from a fixed clock, and the unshown run that gives the program's own grid.
#include "tools/atlas/end_class.h"

#include <gtest/gtest.h>

#include "runs/replay_run.h"
#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {
namespace {

// Writes the value in base 12 across two inner cells, so that different values give different
// grids: 69 becomes 9 and 5. Value 0 leaves both cells dead.
CellGrid marked(int value) {
  CellGrid grid;
  grid.at(50, 50) = static_cast<std::int16_t>(value % 12);
  grid.at(51, 50) = static_cast<std::int16_t>(value / 12);
  return grid;
}

// The window is 64 grids, so after 70 additions the oldest one left is number 6. Grids are stored
// in compact form, hence the conversion of the expected ones.
TEST(RecentGrids, KeepsTheLatestWindowNewestFirst) {
  RecentGrids recent;
  for (int i = 0; i < 70; ++i) {
    recent.add(marked(i));
  }
  EXPECT_EQ(recent.size(), kPeriodSweeps);
  EXPECT_EQ(recent.ago(1), RecentGrids::compact(marked(69)));
  EXPECT_EQ(recent.ago(kPeriodSweeps), RecentGrids::compact(marked(70 - kPeriodSweeps)));
  recent.clear();
  EXPECT_EQ(recent.size(), 0);
}

TEST(EndSummary, ThePeriodIsTheNearestEarlierSightingWithinTheWindow) {
  RecentGrids recent;
  // Grids 0..63 with grid 5 seen again at 40: the last, grid 5, was seen 24 and 59 sweeps back.
  for (int i = 0; i < kPeriodSweeps; ++i) {
    recent.add(marked(i == 40 ? 5 : i));
  }
  const EndSummary summary = summariseEnd(marked(5), recent);
  EXPECT_EQ(summary.endClass, EndClass::Repeats);
  EXPECT_EQ(summary.period, 24);
  EXPECT_EQ(summary.liveCells, 1);  // (50, 50) alone: value 5 % 12 and 5 / 12 = 0
  // Changes are counted against the newest stored grid, number 63, whose cells hold 3 and 5 where
  // the last grid holds 5 and 0.
  EXPECT_EQ(summary.changedCells, 2);
  EXPECT_EQ(summary.colours, 1);
  // Beyond the window nothing is found.
  EXPECT_EQ(summariseEnd(marked(80), recent).endClass, EndClass::Active);
}

// What the end of a run must show. The period is 1 for a grid that no longer changes and 0 when no
// repeat was found; changedCells belongs to the last sweep alone.
struct ClassCase {
  const char* rule;
  EndClass endClass;
  int period;
  int changedCells;
  int liveCells;
};

// Runs of 1,000 sweeps from noon in the first build.
TEST(EndClass, EachClassOnARuleRunFromAFixedClock) {
  const ClassCase cases[] = {
      {"a-000000000", EndClass::DiesOut, 1, 0, 0},  // every entry Off
      {"a-100000000", EndClass::Rests, 1, 0, 1903},
      {"a-110001000", EndClass::Repeats, 30, 85, 2788},
      {"a-010000000", EndClass::Active, 0, 2140, 2628},
  };
  const AtlasSettings settings;
  // One scratch serves all the runs in turn, so a result that depended on what an earlier rule
  // left behind would show up here.
  RuleScratch scratch;
  const std::atomic<bool> stop{false};
  for (const ClassCase& c : cases) {
    const RuleRun run = runRule(*ruleNamed(c.rule), settings, scratch, stop);
    ASSERT_FALSE(run.stopped);
    EXPECT_EQ(run.summary.endClass, c.endClass) << c.rule;
    EXPECT_EQ(run.summary.period, c.period) << c.rule;
    EXPECT_EQ(run.summary.changedCells, c.changedCells) << c.rule;
    EXPECT_EQ(run.summary.liveCells, c.liveCells) << c.rule;
  }
}

// Goes through the replay tool's own argument parser, so the arguments the atlas builds are tested
// as well; std::get throws if they are refused. The given pass count replaces the one from the
// settings, and the grid returned is the one after passes - 1 sweeps.
replay::ReplayResult shownRun(const Rule& rule, const AtlasSettings& settings, long passes) {
  auto options =
      std::get<replay::ReplayOptions>(replay::parseReplayOptions(replayArguments(rule, settings)));
  options.passes = passes;
  return replay::runReplay(options);
}

TEST(EndClass, TheRepeatingRuleShowsTheSameGridAPeriodApartInTheShownProgram) {
  const AtlasSettings settings;
  const Rule rule = *ruleNamed("a-110001000");
  const CellGrid last = shownRun(rule, settings, 1001).state.grid;
  // Passes 1001 and 971 end after sweeps 1000 and 970, one period of 30 apart.
  EXPECT_EQ(shownRun(rule, settings, 1001 - 30).state.grid, last);
  // A grid at rest would also match 30 sweeps back, so the grid one sweep earlier has to differ.
  EXPECT_NE(shownRun(rule, settings, 1000).state.grid, last);
}

TEST(RuleRun, TheUnshownRunEndsWithTheGridOfTheShownProgramInBothBuilds) {
  // These rules need 0, 4, 10 and 5 keys, so the check covers runs that start on the rule at once
  // and runs that reach it only after several passes.
  const char* const rules[] = {"a-001000100", "e-100100100", "i-110111011", "z-011010010"};
  RuleScratch scratch;
  const std::atomic<bool> stop{false};
  for (const int build : {1, 2}) {
    const AtlasSettings settings{.build = build, .clock = "17:45:12.34", .sweeps = 40};
    for (const char* name : rules) {
      const RuleRun run = runRule(*ruleNamed(name), settings, scratch, stop);
      const replay::ReplayResult shown = shownRun(*ruleNamed(name), settings, 41);
      EXPECT_EQ(shown.sweeps, 40);
      EXPECT_EQ(run.grid, shown.state.grid) << name << " build " << build;
    }
  }
}

TEST(RuleRun, AStopEndsTheRunBeforeItsEnd) {
  RuleScratch scratch;
  // The flag is set before the run begins, so the outcome does not depend on timing between
  // threads.
  const std::atomic<bool> stop{true};
  EXPECT_TRUE(runRule(*ruleNamed("a-001000100"), AtlasSettings{}, scratch, stop).stopped);
}

}  // namespace
}  // namespace ruitvlk::atlas
