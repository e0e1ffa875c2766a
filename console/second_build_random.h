// The second build's random source: a 32-bit linear congruential generator whose draws have
// 31 bits, seeded with the bits of the tick clock's value rounded to single precision.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "console/clock.h"
#include "console/random_source.h"

namespace ruitvlk {

class SecondBuildRandom final : public RandomSource {
 public:
  explicit SecondBuildRandom(std::function<std::uint32_t()> ticksSinceMidnight);

  // seedRandom(secondBuildClock(ticks now)).
  void seedFromClock() override;
  // The state becomes the IEEE 754 bits of the clock value rounded once to single precision.
  void seedRandom(ExtendedReal clockValue);
  // state := state * 134775813 + 1 (mod 2^32); returns (state >> 1) * 2^-31 exactly.
  double nextRandom() override;

  std::uint32_t state() const { return state_; }
  void setState(std::uint32_t state) { state_ = state; }

 private:
  std::function<std::uint32_t()> ticksSinceMidnight_;
  std::uint32_t state_ = 0;
};

// The state that seeding from a tick count gives.
std::uint32_t seedStateForTicks(std::uint32_t ticks);

// The draws with k = state >> 1 of at least this value round to 1.0f in single precision.
inline constexpr std::uint32_t kFirstDrawRoundingToOne = 2'147'483'584;

// The smallest tick count of a day (0..kLastTickOfDay) whose seeding makes draw number n
// (n >= 1, counted from the seeding) one of those that round to 1.0f; nothing when no tick
// count of the day does. About one n in twenty has one.
std::optional<std::uint32_t> ticksForDrawRoundingToOne(std::uint64_t n);

}  // namespace ruitvlk
