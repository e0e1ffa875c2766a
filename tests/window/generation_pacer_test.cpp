// The pace of --rate on a clock of the test's own: when each generation may start, and what a
// late one does to the beat.
#include "window/generation_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace ruitvlk {
namespace {

using namespace std::chrono_literals;
using Clock = GenerationPacer::Clock;

// A clock that moves only when the test moves it or the pacer sleeps.
struct FakeTime {
  Clock::time_point now{1h};
  std::vector<Clock::duration> sleeps;  // from the start of the test's clock

  PaceTime time() {
    return {[this] { return now; },
            [this](Clock::time_point until) {
              EXPECT_GT(until, now);
              sleeps.push_back(until - Clock::time_point{1h});
              now = until;
            }};
  }
};

TEST(GenerationPacer, EachTurnComesAPeriodAfterTheLastAndALateOneStartsTheBeatAgain) {
  FakeTime fake;
  GenerationPacer pacer(4, fake.time());
  pacer.awaitTurn();  // the first does not wait
  EXPECT_TRUE(fake.sleeps.empty());
  pacer.awaitTurn();  // at once: waits the whole period
  fake.now += 100ms;  // a generation of 100 ms: waits the rest
  pacer.awaitTurn();
  EXPECT_EQ(fake.sleeps, (std::vector<Clock::duration>{250ms, 500ms}));
  fake.now += 2s;  // late: goes at once, and the next turn is a period after it
  pacer.awaitTurn();
  pacer.awaitTurn();
  EXPECT_EQ(fake.sleeps.size(), 3u);
  EXPECT_EQ(fake.sleeps.back(), 2750ms);
}

TEST(GenerationPacer, TheRatesAtTheEndsOfTheRangeKeepTheirExactPeriod) {
  const struct {
    int rate;
    Clock::duration period;
  } cases[] = {
      {GenerationPacer::kMinRate, 1s},
      {GenerationPacer::kMaxRate, 10us},
      // Beyond the range the pacer keeps to its ends.
      {0, 1s},
      {GenerationPacer::kMaxRate + 1, 10us},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    FakeTime fake;
    GenerationPacer pacer(c.rate, fake.time());
    for (int turn = 0; turn < 1000; ++turn) {
      pacer.awaitTurn();
    }
    ASSERT_EQ(fake.sleeps.size(), 999u);
    EXPECT_EQ(fake.sleeps.back(), 999 * c.period);
  }
}

}  // namespace
}  // namespace ruitvlk
