#include "builds/second_build_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "tests/support/draw_rounding_search.h"

namespace ruitvlk {
namespace {

double scaled(std::uint32_t k) {
  return std::ldexp(static_cast<double>(k), -31);
}

SecondBuildRandom atTicks(std::uint32_t ticks) {
  return SecondBuildRandom([ticks] { return ticks; });
}

TEST(SecondBuildRandom, SeededAtMidnight) {
  SecondBuildRandom random = atTicks(0);
  random.setGeneratorState(0x12345678);
  random.seedFromClock();
  EXPECT_EQ(random.generatorState(), 0u);
  EXPECT_EQ(random.nextRandom(), 0.0);
  EXPECT_EQ(random.nextRandom(), scaled(67'387'907));
  EXPECT_EQ(random.nextRandom(), scaled(1'849'087'503));
}

TEST(SecondBuildRandom, SeedIsTheSingleBitsOfTheClockValue) {
  SecondBuildRandom random = atTicks(0);
  random.seedRandom({0x8000000000000000, -63});  // exactly 1
  EXPECT_EQ(random.generatorState(), 0x3F800000u);
  EXPECT_EQ(random.nextRandom(), scaled(515'899'392));
  EXPECT_EQ(scaled(515'899'392), 0.240234375);

  SecondBuildRandom noon = atTicks(786'520);
  noon.seedFromClock();
  EXPECT_EQ(noon.generatorState(), 0x4728C000u);  // 43200.0f
  EXPECT_EQ(seedStateForTicks(786'520), 0x4728C000u);
}

TEST(SecondBuildRandom, DrawsKeepAllThirtyOneBits) {
  const struct {
    std::uint32_t before;  // the state whose next state is the one named
    std::uint32_t k;
    float single;  // the draw rounded to single precision, as startvul stores it
  } cases[] = {
      {0x4D60AE66, 2'147'483'647, 1.0f},         // state 0xFFFFFFFF, the largest draw
      {0x7EDBF0B3, 2'147'483'584, 1.0f},         // state 0xFFFFFF80, the smallest rounding to 1
      {0xA58C47E6, 2'147'483'583, 0.99999994f},  // state 0xFFFFFF7F
  };
  for (const auto& c : cases) {
    SecondBuildRandom random = atTicks(0);
    random.setGeneratorState(c.before);
    const double draw = random.nextRandom();
    EXPECT_EQ(draw, scaled(c.k)) << c.k;
    EXPECT_LT(draw, 1.0) << c.k;
    EXPECT_EQ(static_cast<float>(draw), c.single) << c.k;
  }
}

// Brute force over every tick count of the day and the first hundred draws.
TEST(TicksForDrawRoundingToOne, FindsTheSmallestTickCountForEachDraw) {
  constexpr std::uint64_t kDraws = 100;
  std::map<std::uint64_t, std::uint32_t> smallest;
  for (std::uint32_t ticks = 0; ticks < kTicksPerDay; ++ticks) {
    SecondBuildRandom random = atTicks(ticks);
    random.seedFromClock();
    for (std::uint64_t n = 1; n <= kDraws; ++n) {
      if (random.nextRandom() >= scaled(kFirstDrawRoundingToOne)) {
        smallest.try_emplace(n, ticks);
      }
    }
  }
  // The count found independently with exact rational arithmetic.
  ASSERT_EQ(smallest.count(50), 1u);
  EXPECT_EQ(smallest.at(50), 1'239'369u);
  for (std::uint64_t n = 1; n <= kDraws; ++n) {
    const auto found = smallest.find(n);
    const std::optional<std::uint32_t> expected =
        found == smallest.end() ? std::nullopt : std::optional{found->second};
    EXPECT_EQ(testing::ticksForDrawRoundingToOne(n), expected) << "draw " << n;
  }
}

TEST(TicksForDrawRoundingToOne, ReachesDrawsLongAfterTheSeeding) {
  // Draw 10406 is the one "." takes in the first pass: one for the start-up startvul and
  // 10404 for the first seeding come before it.
  for (std::uint64_t n = 10'406; n < 10'406 + 200 * 10'405; n += 10'405) {
    const std::optional<std::uint32_t> ticks = testing::ticksForDrawRoundingToOne(n);
    if (!ticks) {
      continue;
    }
    SecondBuildRandom random = atTicks(*ticks);
    random.seedFromClock();
    double draw = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
      draw = random.nextRandom();
    }
    EXPECT_EQ(static_cast<float>(draw), 1.0f) << "draw " << n << ", ticks " << *ticks;
    // The first hit, as found independently: the third press of ".".
    EXPECT_EQ(n, 31'216u);
    EXPECT_EQ(*ticks, 387'377u);
    return;
  }
  FAIL() << "no tick count found for any of 200 presses of \".\"";
}

}  // namespace
}  // namespace ruitvlk
