// What the second build's clock seeding and 31-bit draws do to the program.
#include <gtest/gtest.h>

#include "tests/support/replay_fixture.h"

namespace ruitvlk {
namespace {

using testing::headlessOptions;
using testing::runHeadless;
using testing::showsText;

TEST(SecondBuild, AtMidnightStartvulIsZeroAndTheFirstSeedingLeavesEveryCellDead) {
  const auto result = runHeadless("", 1, 2, "00:00:00.00");
  EXPECT_EQ(result.state.startvul, 0.0f);
  EXPECT_EQ(result.state.grid, CellGrid{});
  EXPECT_TRUE(showsText(result.screen, 10, 1, 15, "  0.00 "));
}

TEST(SecondBuild, ADrawThatRoundsToOneMakesStartvulOneAndFillsEveryCell) {
  // From tick count 387377 the third "." draws k >= 2,147,483,584, which rounds to 1.0.
  replay::ReplayOptions options = headlessOptions("1:. 2:. 3:. 4:+", 4, 2);
  options.clockMicroseconds.reset();
  options.ticks = 387377;
  const auto full = replay::runReplay(options);
  EXPECT_EQ(full.state.startvul, 1.0f);
  EXPECT_TRUE(showsText(full.screen, 10, 1, 15, "  1.00 "));
  for (std::int16_t cell : full.state.grid.cells) {
    ASSERT_EQ(cell, 3);
  }

  // "+" then does nothing: no restart, the next sweep runs.
  options.passes = 5;
  const auto after = replay::runReplay(options);
  EXPECT_EQ(after.state.startvul, 1.0f);
  EXPECT_EQ(after.sweeps, 1);
}

}  // namespace
}  // namespace ruitvlk
