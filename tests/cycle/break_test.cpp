// The break request in both builds: where it is acted on and what it leaves on the screen.
#include <gtest/gtest.h>

#include "engine/ring_sweep.h"
#include "tests/support/replay_fixture.h"

namespace ruitvlk {
namespace {

using testing::runHeadless;
using testing::showsText;

TEST(FirstBuildBreak, DuringASweepStopsItAndWritesBreakOnRow28) {
  const auto seeded = runHeadless("", 1);
  // Typed in pass 1 with no key waiting: the poll does not act on it, the next sweep does,
  // at its first cell.
  const auto result = runHeadless("1:break", 5);
  EXPECT_EQ(result.end, EndReason::Break);
  EXPECT_EQ(result.passes, 1);
  EXPECT_EQ(result.sweeps, 0);
  EXPECT_EQ(result.state.grid, seeded.state.grid);
  EXPECT_TRUE(showsText(result.screen, 28, 1, 2, "*Break*"));
  // The replay counts as redirected: no prompt on row 29.
  for (int row = 28 * 16; row < 29 * 16; ++row) {
    for (int column = 0; column < 128; ++column) {
      EXPECT_EQ(result.screen.at(column, row), 0);
    }
  }
}

TEST(FirstBuildBreak, WithAKeyWaitingActsAtTheKeyPoll) {
  const auto result = runHeadless("2:break 2:t", 5);
  EXPECT_EQ(result.end, EndReason::Break);
  EXPECT_EQ(result.passes, 2);
  EXPECT_EQ(result.sweeps, 1);
  EXPECT_EQ(result.state.geval, 'a');
}

TEST(SecondBuildBreak, DuringASweepEndsSilentlyAtTheNextTitle) {
  const auto shown = runHeadless("", 1, 2);
  const auto result = runHeadless("1:break", 5, 2);
  EXPECT_EQ(result.end, EndReason::Break);
  EXPECT_EQ(result.sweeps, 1);  // the sweep ran to its end
  EXPECT_EQ(result.passes, 1);  // the next pass drew nothing
  Automaton swept = shown.state;
  sweepGrid(swept);
  EXPECT_EQ(result.state.grid, swept.grid);
  // Nothing was written: the screen is still pass 1's.
  EXPECT_EQ(result.screen, shown.screen);
}

TEST(SecondBuildBreak, AtAKeyPollWithAKeyWaitingDiscardsTheKey) {
  const auto shown = runHeadless("", 1, 2);
  const auto result = runHeadless("1:break 1:t", 5, 2);
  EXPECT_EQ(result.end, EndReason::Break);
  EXPECT_EQ(result.sweeps, 0);
  EXPECT_EQ(result.state.geval, 'a');
  EXPECT_EQ(result.screen, shown.screen);
}

TEST(SecondBuildBreak, DuringAPauseEndsThePause) {
  // No key waiting after the pause: one more sweep, then the end at the next title.
  const auto idle = runHeadless("1:p 2:break", 5, 2);
  EXPECT_EQ(idle.end, EndReason::Break);
  EXPECT_EQ(idle.sweeps, 1);
  EXPECT_EQ(idle.passes, 1);
  // A key waiting: the read after the pause acts on the break at once.
  const auto waiting = runHeadless("1:p 1:t 2:break", 5, 2);
  EXPECT_EQ(waiting.end, EndReason::Break);
  EXPECT_EQ(waiting.sweeps, 0);
}

}  // namespace
}  // namespace ruitvlk
