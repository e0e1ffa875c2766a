#include "builds/clock.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace ruitvlk {
namespace {

constexpr std::int64_t at(std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                          std::int64_t microseconds = 0) {
  return ((hours * 60 + minutes) * 60 + seconds) * 1'000'000 + microseconds;
}

TEST(FirstBuildClock, SecondsInWholeHundredths) {
  const struct {
    std::int64_t microseconds;
    float seconds;
  } cases[] = {
      {at(0, 0, 0), 0.0f},
      {at(0, 0, 0, 9'999), 0.0f},  // below a hundredth: truncated
      {at(0, 0, 1, 239'999), 1.23f},
      {at(12, 0, 0), 43200.0f},
      {at(12, 34, 56, 780'000), 45296.78f},
      {at(23, 59, 59, 990'000), 86399.99f},
      {at(23, 59, 59, 999'999), 86399.99f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstBuildClock(c.microseconds), c.seconds) << c.microseconds;
  }
}

TEST(TicksSinceMidnight, RoundsDownExactlyAtTickBoundaries) {
  const struct {
    std::int64_t microseconds;
    std::uint32_t ticks;
  } cases[] = {
      {0, 0},
      {54'925, 0},  // the first tick falls at 54925.49... microseconds
      {54'926, 1},
      {988'658, 17},
      {988'659, 18},
      {at(12, 0, 0), 786'520},
      {43'199'998'927, 786'519},
      {43'199'998'928, 786'520},
      {at(23, 59, 59, 990'000), 1'573'039},
      {kMicrosecondsPerDay - 2'146, kTicksPerDay - 1},
      {kMicrosecondsPerDay - 2'145, 0},  // the counter has started the next day
      {kMicrosecondsPerDay - 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ticksSinceMidnight(c.microseconds), c.ticks) << c.microseconds;
  }
}

// A run given its ticks records this clock, which must read the same ticks again, and the
// last count, whose day ends in 2.1 ms that read 0, as well as the others.
TEST(FirstMicrosecondOfTicks, IsTheBoundaryOfTheTickItNames) {
  const struct {
    std::uint32_t ticks;
    std::int64_t microseconds;
  } cases[] = {
      {0, 0},
      {1, 54'926},
      {786'520, 43'199'998'928},
      {kTicksPerDay - 1, 86'399'942'929},
  };
  for (const auto& c : cases) {
    const std::int64_t first = firstMicrosecondOfTicks(c.ticks);
    EXPECT_EQ(first, c.microseconds) << c.ticks;
    EXPECT_EQ(ticksSinceMidnight(first), c.ticks) << c.ticks;
    if (first > 0) {
      EXPECT_EQ(ticksSinceMidnight(first - 1), c.ticks - 1) << c.ticks;
    }
  }
}

TEST(LocalClock, LiesWithinOneDay) {
  const std::int64_t now = localMicrosecondsSinceMidnight();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, kMicrosecondsPerDay);
}

// Expected values from exact rational arithmetic.
TEST(SecondBuildClock, ProductRoundedToSixtyFourBitsThenToSingle) {
  const struct {
    std::uint32_t ticks;
    ExtendedReal value;
    std::uint32_t singleBits;
  } cases[] = {
      {0, {0, 0}, 0},
      {1, {0xE0F98DD188045800, -68}, 0x3D60F98E},
      {12'345, {0xA983889F74A065DE, -54}, 0x44298389},
      {786'520, {0xA8BFFFB9B203AE18, -48}, 0x4728C000},  // noon: 43200.0f
      {1'573'039, {0xA8BFF8B1E59521D8, -47}, 0x47A8BFF9},
      {kTicksPerDay, {0xA8BFFFB9B203AE18, -47}, 0x47A8C000},
  };
  for (const auto& c : cases) {
    const ExtendedReal value = secondBuildClock(c.ticks);
    EXPECT_EQ(value.mantissa, c.value.mantissa) << c.ticks;
    EXPECT_EQ(value.exponent, c.value.exponent) << c.ticks;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(roundToSingle(value)), c.singleBits) << c.ticks;
  }
}

TEST(RoundToSingle, NearestWithTiesToEven) {
  // 24 kept bits, then the 40 dropped ones.
  const struct {
    std::uint64_t mantissa;
    float single;
  } cases[] = {
      {0x8000008000000000, 1.0f},                    // half, kept bits even: down
      {0x8000018000000000, 1.0f + 2 * FLT_EPSILON},  // half, kept bits odd: up
      {0x8000008000000001, 1.0f + FLT_EPSILON},      // just above half: up
      {0x8000007FFFFFFFFF, 1.0f},                    // just below half: down
      {0xFFFFFF8000000000, 2.0f},                    // carries into the exponent
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundToSingle({c.mantissa, -63}), c.single) << std::hex << c.mantissa;
  }
  EXPECT_EQ(roundToSingle({0x8000000000000000, -63}), 1.0f);
  EXPECT_EQ(roundToSingle({0x8000000000000000, -62}), 2.0f);
}

// Where long double is the 64-bit-mantissa extended type, its product is the reference.
TEST(SecondBuildClock, MatchesExtendedPrecisionForEveryTickOfTheDay) {
  if constexpr (LDBL_MANT_DIG != 64) {
    GTEST_SKIP() << "long double has no 64-bit mantissa here";
  } else {
    auto check = [](std::uint32_t ticks) {
      const long double product = static_cast<long double>(ticks) * kSecondsPerTick;
      const ExtendedReal value = secondBuildClock(ticks);
      const float single = roundToSingle(value);
      if (std::ldexp(static_cast<long double>(value.mantissa), value.exponent) != product ||
          single != static_cast<float>(product)) {
        ADD_FAILURE() << "ticks " << ticks;
        return false;
      }
      return true;
    };
    for (std::uint32_t ticks = 0; ticks < kTicksPerDay; ++ticks) {
      if (!check(ticks)) {
        return;
      }
    }
    // Far beyond one day the exact product needs up to 85 bits.
    for (std::uint64_t ticks = kTicksPerDay; ticks <= 0xFFFF'FFFF; ticks += 999'983) {
      check(static_cast<std::uint32_t>(ticks));
    }
    check(0xFFFF'FFFF);
  }
}

}  // namespace
}  // namespace ruitvlk
