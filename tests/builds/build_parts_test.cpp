// The table of the two builds: each number gives its own generator seeded from the clock it
// is handed, and its own break policy; any other number is refused.
#include "builds/build_parts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "builds/clock.h"
#include "builds/first_build_random.h"
#include "builds/second_build_random.h"

namespace ruitvlk {
namespace {

// 19:02:03.45 in microseconds. The LL suffix matters, as the product is far beyond the range of a
// 32-bit int.
constexpr std::int64_t kEvening = 19LL * 3600 * 1'000'000 + 123'450'000;

// Seeds anew before drawing, so calling it again on the same source gives the same number while
// its clock stands still.
double firstDraw(RandomSource& random) {
  random.seedFromClock();
  return random.nextRandom();
}

// The reference generators are built by hand: the first build's reads microseconds, the second's
// reads timer ticks. Equal first draws then show that makeBuild chose the right generator and
// passed on the right clock.
TEST(BuildParts, EachBuildSeedsItsOwnGeneratorFromTheClockItIsGiven) {
  FirstBuildRandom first([] { return kEvening; });
  SecondBuildRandom second([] { return ticksSinceMidnight(kEvening); });
  SecondBuildRandom secondAtTicks([] { return 4242u; });

  const BuildParts one = makeBuild(1, fixedTimeOfDay(kEvening));
  const BuildParts two = makeBuild(2, fixedTimeOfDay(kEvening));
  // The explicit 4242 ticks take the place of those derived from the evening time.
  const BuildParts twoAtTicks = makeBuild(2, fixedTimeOfDay(kEvening, 4242u));

  EXPECT_EQ(firstDraw(*one.random), firstDraw(first));
  EXPECT_EQ(firstDraw(*two.random), firstDraw(second));
  EXPECT_EQ(firstDraw(*twoAtTicks.random), firstDraw(secondAtTicks));
  // Confirms that the two tick counts lead to different draws; otherwise the two comparisons above
  // could not tell them apart.
  EXPECT_NE(firstDraw(*two.random), firstDraw(*twoAtTicks.random));
}

TEST(BuildParts, EachBuildHasItsNameAndBreakPolicy) {
  const BuildParts one = makeBuild(1, fixedTimeOfDay(0));
  const BuildParts two = makeBuild(2, fixedTimeOfDay(0));
  EXPECT_EQ(one.number, 1);
  EXPECT_STREQ(one.programName, "ruitvlk");
  EXPECT_TRUE(one.breakPolicy.checksSteps);
  EXPECT_TRUE(one.breakPolicy.announces);
  EXPECT_EQ(two.number, 2);
  EXPECT_STREQ(two.programName, "ruitvlk2");
  EXPECT_FALSE(two.breakPolicy.checksSteps);
  EXPECT_FALSE(two.breakPolicy.announces);
  EXPECT_STREQ(programNameOf(1), "ruitvlk");
  EXPECT_STREQ(programNameOf(2), "ruitvlk2");
}

TEST(BuildParts, OtherNumbersAreRefused) {
  // 0 and 3 lie just outside the valid numbers on either side.
  for (const int number : {0, 3, -1}) {
    EXPECT_THROW(makeBuild(number, fixedTimeOfDay(0)), std::invalid_argument) << number;
    EXPECT_THROW(programNameOf(number), std::invalid_argument) << number;
  }
}

}  // namespace
}  // namespace ruitvlk
