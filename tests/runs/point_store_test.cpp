// The point store keeps points close together over the recent stretch and further apart
// before it, never takes more than its budget however long the run, and finds the nearest
// point before any pass.
#include "runs/point_store.h"

#include <gtest/gtest.h>

namespace ruitvlk::replay {
namespace {

ResumePoint pointOf(long pass) {
  ResumePoint point;
  point.at.pass = pass;
  // Some cells live, so that the point takes room.
  for (int i = 0; i < kGridSize * kGridSize; i += 1 + static_cast<int>(pass % 5)) {
    point.state.grid.cells[i] = 3;
  }
  return point;
}

TEST(PointStore, KeepsItsGapsAndItsBudgetAndFindsTheNearestPoint) {
  const PointSpacing spacing{
      .recentStretch = 100, .recentGap = 2, .olderGap = 10, .budgetBytes = 200'000};
  PointStore store(spacing);
  std::size_t most = 0;
  // One pass a time unit; a point is offered at every pass.
  for (long pass = 1; pass <= 20'000; ++pass) {
    store.add(pointOf(pass), static_cast<double>(pass));
    most = std::max(most, store.bytes());
    if (pass == 500) {
      // Every second pass over the last 100; one in ten before.
      EXPECT_EQ(store.atOrBefore(500)->pass(), 499);
      EXPECT_EQ(store.atOrBefore(498)->pass(), 497);
      EXPECT_EQ(store.atOrBefore(300)->pass(), 291);
      EXPECT_EQ(store.atOrBefore(1)->pass(), 1);
    }
  }
  EXPECT_LE(most, spacing.budgetBytes);
  EXPECT_GT(store.olderGap(), spacing.olderGap);  // thinned out to stay in the budget
  EXPECT_EQ(store.recentGap(), spacing.recentGap);
  EXPECT_EQ(store.atOrBefore(20'000)->pass(), 19'999);
  EXPECT_EQ(store.atOrBefore(1)->pass(), 1);  // the first point outlives every thinning

  // A branch at pass 12,345 forgets what came after, and later points are kept again.
  store.dropAfter(12'345);
  EXPECT_LE(store.atOrBefore(20'000)->pass(), 12'345);
  store.add(pointOf(12'400), 20'001);
  EXPECT_EQ(store.atOrBefore(20'000)->pass(), 12'400);
}

}  // namespace
}  // namespace ruitvlk::replay
