// The rule's outcomes two cells at a time: one table word per pair of keys, so that a run's
// chain takes one table read and one shift for every two cells.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sweep_lookup.h"

namespace ruitvlk {

// A pair's word is laid out as a single step's (sweep_lookup.h): with the cell before the
// pair dead in its low half and live in its high half, so that the word shifted right by the
// step before is the pair's step. Each half holds, in its low six bits, 0 or 32 for the second
// cell's liveness, which is all the next step needs; in bits 8..15 the first cell's new value
// and in bits 16..23 the second's, with bits 24..31 clear so that the half from bit 16 on is
// the second cell as it is stored. New values are table entries, 0 or a colour (automaton_state.h),
// so a byte holds each.
class PairLookup {
 public:
  static constexpr unsigned kPairCount = SweepLookup::kKeyCount * SweepLookup::kKeyCount;
  static constexpr unsigned pair(unsigned firstKey, unsigned secondKey) {
    return firstKey * SweepLookup::kKeyCount + secondKey;
  }

  explicit PairLookup(const SweepLookup& single);

  std::uint64_t step(unsigned pairKey, std::uint64_t behind) const {
    return words_[pairKey] >> (behind & 63);
  }
  static std::int16_t first(std::uint64_t step) {
    return static_cast<std::int16_t>((step >> kFirstShift) & 0xFF);
  }
  static std::int16_t second(std::uint64_t step) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(step >> kSecondShift));
  }

 private:
  static constexpr int kFirstShift = 8;
  static constexpr int kSecondShift = 16;
  std::array<std::uint64_t, kPairCount> words_{};
};

}  // namespace ruitvlk
