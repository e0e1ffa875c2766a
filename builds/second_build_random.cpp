/*
 * Steps a 32-bit state that wraps by unsigned overflow and returns its upper 31 bits as a fraction
 * below 1; seeding overwrites the whole state, so equal tick counts give equal draws.
 */
#include "builds/second_build_random.h"

#include <utility>

#include "console/bit_cast.h"

namespace ruitvlk {
namespace {

constexpr double kDrawScale = 1.0 / 2147483648.0;  // 2^-31

}  // namespace

SecondBuildRandom::SecondBuildRandom(std::function<std::uint32_t()> ticksSinceMidnight)
    : ticksSinceMidnight_(std::move(ticksSinceMidnight)) {}

void SecondBuildRandom::seedFromClock() {
  seedRandom(secondBuildClock(ticksSinceMidnight_()));
}

void SecondBuildRandom::seedRandom(ExtendedReal clockValue) {
  state_ = bitCast<std::uint32_t>(roundToSingle(clockValue));
}

double SecondBuildRandom::nextRandom() {
  state_ = state_ * kMultiplier + kIncrement;
  // Bit 0 is dropped: state 0 steps to 1, which draws 0.0.
  return (state_ >> 1) * kDrawScale;
}

std::uint32_t seedStateForTicks(std::uint32_t ticks) {
  return bitCast<std::uint32_t>(roundToSingle(secondBuildClock(ticks)));
}

}  // namespace ruitvlk
