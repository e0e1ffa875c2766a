// A rule's series and transient against the grids of the replay tool's own shown run, grid by
// grid: the counts after every sweep, and the first sweep from which the end class holds.
#include "tools/atlas/rule_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runs/replay_run.h"
#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {
namespace {

// Every grid of the shown run, after sweeps 0 to `sweeps`.
std::vector<CellGrid> shownGrids(const Rule& rule, const AtlasSettings& settings) {
  const auto options =
      std::get<replay::ReplayOptions>(replay::parseReplayOptions(replayArguments(rule, settings)));
  std::vector<CellGrid> grids;
  replay::runReplay(options, {.watcher = [&](long, const Automaton& state, const Framebuffer&) {
                      grids.push_back(state.grid);
                    }});
  return grids;
}

SweepCounts countsBetween(const CellGrid& before, const CellGrid& after) {
  SweepCounts counts;
  for (int y = 1; y < kLastIndex; ++y) {
    for (int x = 1; x < kLastIndex; ++x) {
      counts.live += after.at(x, y) != 0;
      counts.changed += after.at(x, y) != before.at(x, y);
    }
  }
  return counts;
}

// The first s from which grid t equals grid t + period for every t, by whole grids.
long firstRepeating(const std::vector<CellGrid>& grids, int period) {
  long first = static_cast<long>(grids.size()) - 1 - period;
  while (first >= 0 && grids[first] == grids[first + period]) {
    --first;
  }
  return first + 1;
}

// The first s from which no grid has a live inner cell.
long firstDead(const std::vector<CellGrid>& grids) {
  long first = static_cast<long>(grids.size()) - 1;
  while (first >= 0 && countsBetween(grids[first], grids[first]).live == 0) {
    --first;
  }
  return first + 1;
}

// The fixed-seed rules of the class tests: 1,000 sweeps from noon in the first build.
TEST(RuleSeries, CountsAndTransientEqualThoseOfTheShownRunGridByGrid) {
  const struct {
    const char* rule;
    EndClass endClass;
    std::optional<long> transient;
  } cases[] = {
      {"a-000000000", EndClass::DiesOut, 2},
      {"a-100000000", EndClass::Rests, 3},
      {"a-110001000", EndClass::Repeats, 22},
      {"a-010000000", EndClass::Active, std::nullopt},
  };
  const AtlasSettings settings;
  RuleScratch scratch;
  const std::atomic<bool> stop{false};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    std::vector<SweepCounts> series;
    const RuleRun run = runRule(*ruleNamed(c.rule), settings, scratch, stop,
                                [&](long first, std::span<const SweepCounts> counts) {
                                  EXPECT_EQ(first, static_cast<long>(series.size()) + 1);
                                  series.insert(series.end(), counts.begin(), counts.end());
                                });
    const std::vector<CellGrid> grids = shownGrids(*ruleNamed(c.rule), settings);
    ASSERT_EQ(grids.size(), 1001u);
    ASSERT_EQ(series.size(), 1000u);
    for (std::size_t sweep = 1; sweep <= 1000; ++sweep) {
      const SweepCounts want = countsBetween(grids[sweep - 1], grids[sweep]);
      ASSERT_TRUE(series[sweep - 1].live == want.live && series[sweep - 1].changed == want.changed)
          << "sweep " << sweep;
    }
    ASSERT_EQ(run.summary.endClass, c.endClass);
    EXPECT_EQ(run.transient, c.transient);
    if (c.endClass == EndClass::DiesOut) {
      EXPECT_EQ(*c.transient, firstDead(grids));
    } else if (c.transient) {
      const int period = c.endClass == EndClass::Rests ? 1 : run.summary.period;
      EXPECT_EQ(*c.transient, firstRepeating(grids, period));
    }
    // The curves: 200 points, each the mean of 5 sweeps' shares, out of 255.
    ASSERT_EQ(run.curves.live.size(), 200u);
    ASSERT_EQ(run.curves.changed.size(), 200u);
    double sum = 0;
    for (int sweep = 996; sweep <= 1000; ++sweep) {
      sum += series[sweep - 1].live;
    }
    EXPECT_EQ(run.curves.live.back(), std::lround(sum / 5 / 10000 * 255));
  }
}

// The end of a run as the whole shown run gives it: the grids after the rule's last key, at
// most kPeriodSweeps of them, before the last grid.
EndSummary summaryOfShownRun(const Rule& rule, const std::vector<CellGrid>& grids) {
  const long last = static_cast<long>(grids.size()) - 1;
  const long ruleStart = std::max(static_cast<long>(keysFromStartUp(rule).size()) - 1, 0L);
  RecentGrids before;
  for (long t = std::max(ruleStart, last - kPeriodSweeps); t < last; ++t) {
    before.add(grids[t]);
  }
  return summariseEnd(grids.back(), before);
}

// Rules whose grid comes to rest, dies out or repeats (periods 6 and 60) long before the last
// sweep, so that their runs end early: the series, the last grid, the end and the transient
// are those of the shown run of every sweep. At 100 sweeps the run of period 60 ends with fewer
// sweeps left than the window of recent grids holds.
TEST(RuleSeries, ARunThatEndsEarlyGivesWhatTheWholeShownRunGives) {
  const char* const rules[] = {"t-000001010", "i-100001000", "a-100010100", "r-110100000"};
  RuleScratch scratch;
  const std::atomic<bool> stop{false};
  for (const long sweeps : {333L, 100L}) {
    const AtlasSettings settings{.build = 2, .clock = "07:13:59.41", .sweeps = sweeps};
    for (const char* name : rules) {
      SCOPED_TRACE(std::string(name) + " over " + std::to_string(sweeps) + " sweeps");
      const Rule rule = *ruleNamed(name);
      std::vector<SweepCounts> series;
      const RuleRun run =
          runRule(rule, settings, scratch, stop, [&](long, std::span<const SweepCounts> counts) {
            series.insert(series.end(), counts.begin(), counts.end());
          });
      const std::vector<CellGrid> grids = shownGrids(rule, settings);
      ASSERT_EQ(series.size(), static_cast<std::size_t>(sweeps));
      for (long sweep = 1; sweep <= sweeps; ++sweep) {
        const SweepCounts want = countsBetween(grids[sweep - 1], grids[sweep]);
        ASSERT_TRUE(series[sweep - 1].live == want.live &&
                    series[sweep - 1].changed == want.changed)
            << "sweep " << sweep;
      }
      EXPECT_EQ(run.grid, grids.back());
      const EndSummary want = summaryOfShownRun(rule, grids);
      EXPECT_NE(want.endClass, EndClass::Active);
      EXPECT_EQ(run.summary.endClass, want.endClass);
      EXPECT_EQ(run.summary.period, want.period);
      EXPECT_EQ(run.summary.changedCells, want.changedCells);
      EXPECT_EQ(run.summary.liveCells, want.liveCells);
      EXPECT_EQ(run.summary.colours, want.colours);
      EXPECT_EQ(run.transient, want.endClass == EndClass::DiesOut
                                   ? firstDead(grids)
                                   : firstRepeating(grids, want.period));
    }
  }
}

}  // namespace
}  // namespace ruitvlk::atlas
