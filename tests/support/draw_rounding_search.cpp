#include "tests/support/draw_rounding_search.h"

#include "builds/clock.h"
#include "builds/second_build_random.h"

namespace ruitvlk::testing {
namespace {

// s -> factor * s + offset (mod 2^32): one generator step, or several composed.
struct AffineStep {
  std::uint32_t factor;
  std::uint32_t offset;

  constexpr std::uint32_t operator()(std::uint32_t s) const { return factor * s + offset; }
  // This step after `first`.
  constexpr AffineStep after(AffineStep first) const {
    return {factor * first.factor, factor * first.offset + offset};
  }
};

// The inverse of an odd number mod 2^32 by Newton's iteration; each round doubles the
// correct low bits, starting from the 3 of x = a (an odd a is its own inverse mod 8).
constexpr std::uint32_t inverseMod32(std::uint32_t a) {
  std::uint32_t x = a;
  for (int round = 0; round < 4; ++round) {
    x *= 2 - a * x;
  }
  return x;
}

constexpr std::uint32_t kInverseMultiplier = inverseMod32(kMultiplier);
static_assert(kInverseMultiplier * kMultiplier == 1);

// One step back: s = (t - 1) / multiplier.
constexpr AffineStep kStepBack{kInverseMultiplier, 0u - kInverseMultiplier* kIncrement};

AffineStep power(AffineStep step, std::uint64_t n) {
  AffineStep result{1, 0};
  while (n != 0) {
    if ((n & 1) != 0) {
      result = step.after(result);
    }
    step = step.after(step);
    n >>= 1;
  }
  return result;
}

// The smallest tick count whose seed state is `state`, if any. Seed states grow with the
// tick count: the clock value does, and positive floats order like their bits.
std::optional<std::uint32_t> ticksWithSeedState(std::uint32_t state) {
  std::uint32_t low = 0;
  std::uint32_t high = kTicksPerDay;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (seedStateForTicks(middle) < state) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low < kTicksPerDay && seedStateForTicks(low) == state) {
    return low;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> ticksForDrawRoundingToOne(std::uint64_t n) {
  const AffineStep back = power(kStepBack, n);
  std::optional<std::uint32_t> smallest;
  // Draw n has k >= kFirstDrawRoundingToOne exactly when state n is one of the top 128.
  for (std::uint64_t target = std::uint64_t{kFirstDrawRoundingToOne} << 1; target <= 0xFFFF'FFFF;
       ++target) {
    const std::optional<std::uint32_t> ticks =
        ticksWithSeedState(back(static_cast<std::uint32_t>(target)));
    if (ticks && (!smallest || *ticks < *smallest)) {
      smallest = ticks;
    }
  }
  return smallest;
}

}  // namespace ruitvlk::testing
