// Rules that share one run: every rule is in one class, and every rule of a class, run on its
// own, gives what the class's first rule gives.
#include "tools/atlas/same_run_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {
namespace {

// A rule's result together with its counts, where series[i] belongs to sweep i + 1.
struct OwnRun {
  RuleRun run;
  std::vector<SweepCounts> series;
};

// The counts arrive in blocks of consecutive sweeps, so appending them in turn rebuilds the whole
// series.
OwnRun runOnItsOwn(int index, const AtlasSettings& settings, RuleScratch& scratch) {
  const std::atomic<bool> stop{false};
  OwnRun own;
  own.run = runRule(ruleAt(index), settings, scratch, stop,
                    [&](long, std::span<const SweepCounts> counts) {
                      own.series.insert(own.series.end(), counts.begin(), counts.end());
                    });
  return own;
}

// Compares everything a class shares, from the last grid to the counts of single sweeps. The sizes
// are asserted first because the loop indexes both series. A failed assertion leaves only this
// helper, so the caller goes on to the next rule.
void expectSameRun(const OwnRun& got, const OwnRun& want) {
  EXPECT_EQ(got.run.grid, want.run.grid);
  EXPECT_EQ(got.run.summary.endClass, want.run.summary.endClass);
  EXPECT_EQ(got.run.summary.period, want.run.summary.period);
  EXPECT_EQ(got.run.summary.changedCells, want.run.summary.changedCells);
  EXPECT_EQ(got.run.summary.liveCells, want.run.summary.liveCells);
  EXPECT_EQ(got.run.summary.colours, want.run.summary.colours);
  EXPECT_EQ(got.run.transient, want.run.transient);
  EXPECT_EQ(got.run.curves.live, want.run.curves.live);
  EXPECT_EQ(got.run.curves.changed, want.run.curves.changed);
  ASSERT_EQ(got.series.size(), want.series.size());
  for (std::size_t i = 0; i < got.series.size(); ++i) {
    ASSERT_TRUE(got.series[i].live == want.series[i].live &&
                got.series[i].changed == want.series[i].changed)
        << "sweep " << i + 1;
  }
}

TEST(SameRunClasses, EveryRuleIsInOneClassAndTheClassesComeInTheOrderOfTheirFirstRules) {
  for (const long sweeps : {1000L, 40L}) {
    const auto classes = sameRunClasses(sweeps);
    std::vector<int> seen(kRuleCount, 0);
    // Starts below index 0 so that a class led by rule 0 passes the strict comparison.
    int lastFirst = -1;
    for (const std::vector<int>& rules : classes) {
      ASSERT_FALSE(rules.empty());
      EXPECT_TRUE(std::is_sorted(rules.begin(), rules.end()));
      EXPECT_GT(rules.front(), lastFirst);
      lastFirst = rules.front();
      for (const int index : rules) {
        ++seen[index];
      }
    }
    // Counts the rules seen exactly once: a missing rule stays at 0 and one listed twice reaches
    // 2, and either makes the total fall short. The sorted check alone would let a duplicate
    // through.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kRuleCount) << sweeps;
  }
}

// At 1,000 sweeps and at 40, where only rules with as many keys share a class; in both builds.
TEST(SameRunClasses, EachRuleOfAClassRunOnItsOwnGivesWhatItsFirstRuleGives) {
  RuleScratch scratch;
  for (const AtlasSettings& settings :
       {AtlasSettings{.build = 1, .sweeps = 1000},
        AtlasSettings{.build = 2, .clock = "07:13:59.41", .sweeps = 40}}) {
    // Only the sweep count goes in, so the classes have to hold whatever the build and the clock.
    const auto classes = sameRunClasses(settings.sweeps);
    // The first class of each size above one.
    std::vector<const std::vector<int>*> chosen;
    // Sizes already picked: classes of 1, 2, 2 and 4 rules would give the first pair and the four.
    // The chosen pointers refer into classes, which must stay unchanged while they are used.
    std::vector<std::size_t> sizes;
    for (const std::vector<int>& rules : classes) {
      if (rules.size() > 1 && std::find(sizes.begin(), sizes.end(), rules.size()) == sizes.end()) {
        sizes.push_back(rules.size());
        chosen.push_back(&rules);
      }
    }
    // Without this the test would pass without comparing anything if no class had a second rule.
    EXPECT_GE(chosen.size(), 3u);
    for (const std::vector<int>* rules : chosen) {
      const OwnRun first = runOnItsOwn(rules->front(), settings, scratch);
      // The first rule is run again too, which checks that a run repeats exactly with a reused
      // scratch.
      for (const int index : *rules) {
        SCOPED_TRACE(ruleName(ruleAt(index)) + " beside " + ruleName(ruleAt(rules->front())) +
                     " over " + std::to_string(settings.sweeps) + " sweeps");
        // In a short run the recent grids begin after the last key, so the key count decides how
        // many there are. Over 40 sweeps, four keys leave grids 3 to 39, which is 37 of them, and
        // ten keys leave only 31.
        if (settings.sweeps < kPeriodSweeps + kMostKeys) {
          EXPECT_EQ(keysFromStartUp(ruleAt(index)).size(),
                    keysFromStartUp(ruleAt(rules->front())).size());
        }
        expectSameRun(runOnItsOwn(index, settings, scratch), first);
      }
    }
  }
}

}  // namespace
}  // namespace ruitvlk::atlas
