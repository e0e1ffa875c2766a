// The pace steps of the time keys: from any rate the command line allows, one step slower or
// faster, up to flat out and back.
#include "runs/time_keys.h"

#include <gtest/gtest.h>

namespace ruitvlk {
namespace {

TEST(Pace, StepsThroughOneTwoFiveToFlatOutAndBack) {
  Pace pace(std::nullopt);
  EXPECT_EQ(pace.text(), "flat out");
  pace.faster();
  EXPECT_FALSE(pace.rate());
  std::vector<int> down;
  for (int i = 0; i < 17; ++i) {
    pace.slower();
    down.push_back(*pace.rate());
  }
  EXPECT_EQ(down, (std::vector<int>{100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100,
                                    50, 20, 10, 5, 2, 1, 1}));
  EXPECT_EQ(pace.text(), "1 generations/s");
  for (int i = 0; i < 15; ++i) {
    pace.faster();
  }
  EXPECT_EQ(pace.rate(), 100000);
  pace.faster();
  EXPECT_FALSE(pace.rate());
}

TEST(Pace, ARateBetweenStepsGoesToTheNextStepEitherWay) {
  const struct {
    int rate;
    int slower;
    std::optional<int> faster;
  } kCases[] = {{7, 5, 10}, {60, 50, 100}, {1, 1, 2}, {99999, 50000, 100000}, {100000, 50000, {}}};
  for (const auto& c : kCases) {
    Pace slower(c.rate);
    slower.slower();
    EXPECT_EQ(slower.rate(), c.slower) << c.rate;
    Pace faster(c.rate);
    faster.faster();
    EXPECT_EQ(faster.rate(), c.faster) << c.rate;
  }
}

}  // namespace
}  // namespace ruitvlk
