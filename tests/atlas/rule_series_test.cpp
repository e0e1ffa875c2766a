// A rule's series and transient against the grids of the replay tool's own shown run, grid by
// grid: the counts after every sweep, and the first sweep from which the end class holds.
#include "tools/atlas/rule_series.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace ruitvlk::atlas
