// The first build's random source: a 24-bit linear congruential generator, seeded from the
// clock in seconds (single precision, widened to double).
#pragma once

#include <cstdint>
#include <functional>

#include "console/random_source.h"

namespace ruitvlk {

class FirstBuildRandom final : public RandomSource {
 public:
  static constexpr std::uint32_t kStartState = 0x050000;

  explicit FirstBuildRandom(std::function<std::int64_t()> microsecondsSinceMidnight);

  // seedRandom(firstBuildClock(now)), the seconds widened to double.
  void seedFromClock() override;
  // Bits 8..23 of the state become bits 48..63 XOR bits 32..47 of d's binary64 layout;
  // bits 0..7 keep their value.
  void seedRandom(double d);
  // x := (x * 16598013 + 12820163) mod 2^24; returns x / 2^24 exactly.
  double nextRandom() override;
  std::uint32_t generatorState() const override { return state_; }
  void setGeneratorState(std::uint32_t state) override { state_ = state; }

 private:
  std::function<std::int64_t()> microsecondsSinceMidnight_;
  std::uint32_t state_ = kStartState;
};

}  // namespace ruitvlk
