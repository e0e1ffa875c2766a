/*
 * Steps a 24-bit state to draw fractions from 0 up to but not including 1, and seeds it by folding
 * the clock's seconds into the upper 16 bits, so the low 8 bits carry over from before.
 */
#include "builds/first_build_random.h"

#include <utility>

#include "builds/clock.h"
#include "console/bit_cast.h"

namespace ruitvlk {
namespace {

constexpr std::uint32_t kMultiplier = 16'598'013;  // 0xFD43FD
constexpr std::uint32_t kIncrement = 12'820'163;   // 0xC39EC3
constexpr std::uint32_t kStateMask = 0xFFFFFF;
constexpr double kStateScale = 1.0 / (1 << 24);

}  // namespace

FirstBuildRandom::FirstBuildRandom(std::function<std::int64_t()> microsecondsSinceMidnight)
    : microsecondsSinceMidnight_(std::move(microsecondsSinceMidnight)) {}

void FirstBuildRandom::seedFromClock() {
  seedRandom(static_cast<double>(firstBuildClock(microsecondsSinceMidnight_())));
}

void FirstBuildRandom::seedRandom(double d) {
  const auto bits = bitCast<std::uint64_t>(d);
  const auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  // From the start state 0x050000, d = 1.0 has the upper words 0x3FF0 and 0x0000, so the state
  // becomes 0x3FF000.
  state_ = (mixed << 8) | (state_ & 0xFF);
}

double FirstBuildRandom::nextRandom() {
  // The product needs up to 48 bits.
  state_ =
      static_cast<std::uint32_t>((std::uint64_t{state_} * kMultiplier + kIncrement) & kStateMask);
  return state_ * kStateScale;
}

}  // namespace ruitvlk
