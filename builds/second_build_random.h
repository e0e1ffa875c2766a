// The second build's random source: a 32-bit linear congruential generator whose draws have
// 31 bits, seeded with the bits of the tick clock's value rounded to single precision.
#pragma once

#include <cstdint>
#include <functional>

#include "builds/clock.h"
#include "console/random_source.h"

namespace ruitvlk {

// One generator step: state := state * kMultiplier + kIncrement (mod 2^32).
inline constexpr std::uint32_t kMultiplier = 134'775'813;  // 0x08088405
inline constexpr std::uint32_t kIncrement = 1;

class SecondBuildRandom final : public RandomSource {
 public:
  explicit SecondBuildRandom(std::function<std::uint32_t()> ticksSinceMidnight);

  // seedRandom(secondBuildClock(ticks now)).
  void seedFromClock() override;
  // The state becomes the IEEE 754 bits of the clock value rounded once to single precision.
  void seedRandom(ExtendedReal clockValue);
  // state := state * 134775813 + 1 (mod 2^32); returns (state >> 1) * 2^-31 exactly.
  double nextRandom() override;
  std::uint32_t generatorState() const override { return state_; }
  void setGeneratorState(std::uint32_t state) override { state_ = state; }

 private:
  std::function<std::uint32_t()> ticksSinceMidnight_;
  std::uint32_t state_ = 0;
};

// The state that seeding from a tick count gives.
std::uint32_t seedStateForTicks(std::uint32_t ticks);

// The draws with k = state >> 1 of at least this value round to 1.0f in single precision.
inline constexpr std::uint32_t kFirstDrawRoundingToOne = 2'147'483'584;

}  // namespace ruitvlk
