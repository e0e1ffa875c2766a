/*
 * Pins the states and draws of FirstBuildRandom to exact numbers. The tests give the generator a
 * frozen clock, may seed it from that clock or from a number, and compare its raw state and its
 * draws. A draw is the new 24-bit state divided by 2^24, so either one can be checked against the
 * other.
 */
#include "builds/first_build_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace ruitvlk {
namespace {

// A 32-bit integer fits a double exactly and ldexp changes only the exponent, so draws can be
// compared with EXPECT_EQ.
double scaled(std::uint32_t x) {
  return std::ldexp(static_cast<double>(x), -24);
}

FirstBuildRandom atTimeOfDay(std::int64_t microseconds) {
  return FirstBuildRandom([microseconds] { return microseconds; });
}

TEST(FirstBuildRandom, UnseededStartsFromItsStartState) {
  FirstBuildRandom random = atTimeOfDay(0);
  EXPECT_EQ(random.generatorState(), 0x050000u);
  EXPECT_EQ(random.nextRandom(), scaled(11'837'123));
}

TEST(FirstBuildRandom, SeededAtMidnight) {
  FirstBuildRandom random = atTimeOfDay(0);
  random.seedFromClock();
  EXPECT_EQ(random.generatorState(), 0u);
  EXPECT_EQ(random.nextRandom(), scaled(12'820'163));
  EXPECT_EQ(random.nextRandom(), scaled(6'000'250));
  EXPECT_EQ(random.nextRandom(), scaled(1'792'853));
}

TEST(FirstBuildRandom, SeededAtNoon) {
  FirstBuildRandom random = atTimeOfDay(43'200'000'000);
  random.seedFromClock();
  // 43200 as a double is 0x40E5180000000000; 0x40E5 ^ 0x1800 = 0x58E5 goes above the low byte 00.
  EXPECT_EQ(random.generatorState(), 0x58E500u);
  EXPECT_EQ(random.nextRandom(), scaled(9'236'419));
}

TEST(FirstBuildRandom, SeedingKeepsTheLowByteOfTheState) {
  FirstBuildRandom random = atTimeOfDay(0);
  random.nextRandom();  // state 11837123 = 0xB49EC3
  // 1.5 is 0x3FF8000000000000: 0x3FF8 ^ 0x0000 goes to bits 8..23.
  random.seedRandom(1.5);
  EXPECT_EQ(random.generatorState(), 0x3FF8C3u);
  // The clock's seconds are widened from single precision: 86399.99f is
  // 0x40F517FFE0000000 as a double, giving 0x40F5 ^ 0x17FF.
  FirstBuildRandom late = atTimeOfDay(86'399'990'000);
  late.seedFromClock();
  EXPECT_EQ(late.generatorState(), 0x570A00u);
}

}  // namespace
}  // namespace ruitvlk
