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
// neighbours other than the one behind.
//
// A run carries from cell to cell one word, the step: the new cell's value, and in its low six
// bits what the next cell needs, 0 if the new cell is dead, 32 if it is live. The table holds
// per key the step with the cell behind dead in its low half and the one with it live in its
// high half, so that the next step is the table's word shifted right by the last step: one
// shift is all that waits on the cell before (a shift counts only the low six bits of its
// count, on every processor the program runs on and in WebAssembly; the mask below says so).
class SweepLookup {
 public:
  static constexpr unsigned kOddKey = 20;
  static constexpr unsigned kKeyCount = 2 * kOddKey;
  static constexpr unsigned key(unsigned b1, unsigned b2Ahead) { return 4 * b1 + b2Ahead; }

  // The step that stands for the cell before a run: dead or live.
  static constexpr std::uint64_t stepBehind(bool live) { return live ? kLiveStep : 0; }

  explicit SweepLookup(const RuleLookup& rule);

  std::uint64_t step(unsigned key, std::uint64_t behind) const {
    return steps_[key] >> (behind & 63);
  }
  static std::int16_t value(std::uint64_t step) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(step >> kValueShift));
  }

 private:
  static constexpr std::uint64_t kLiveStep = 32;
  static constexpr int kValueShift = 8;
  std::array<std::uint64_t, kKeyCount> steps_{};
};

}  // namespace ruitvlk
