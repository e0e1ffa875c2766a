// The rule's outcomes in the form the sweep reads them: one small table per setting of geval
// and the StateTable, indexed by a key that sums up a cell's neighbourhood except for the
// one neighbour written just before it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/cell_rule.h"

namespace ruitvlk {

// Along a ring run the cell just behind the current one is the one written last, so its
// liveness is the only input that waits on the previous step. Everything else is known
// before the run starts and makes the key:
//   key = 20 * parity + 4 * b1 + b2Ahead,
// where parity is 1 where x * y is odd and b2Ahead (0..3) counts the live orthogonal
// neighbours other than the one behind. For each key the table holds the outcome without and
// with that neighbour live, and the step from its liveness to the new cell's is two bit
// operations.
class SweepLookup {
 public:
  static constexpr unsigned kOddKey = 20;
  static constexpr unsigned kKeyCount = 2 * kOddKey;
  static constexpr unsigned key(unsigned b1, unsigned b2Ahead) { return 4 * b1 + b2Ahead; }

  explicit SweepLookup(const RuleLookup& rule);

  // behindLive is 0 or 1.
  std::int16_t value(unsigned key, unsigned behindLive) const {
    return values_[2 * key + behindLive];
  }
  unsigned liveAfter(unsigned key, unsigned behindLive) const {
    return liveWithBehindDead_[key] ^ (liveFlip_[key] & behindLive);
  }

 private:
  std::array<std::int16_t, 2 * kKeyCount> values_{};
  std::array<std::uint8_t, kKeyCount> liveWithBehindDead_{};
  // 1 where the liveness of the outcome changes with that of the cell behind.
  std::array<std::uint8_t, kKeyCount> liveFlip_{};
};

}  // namespace ruitvlk
