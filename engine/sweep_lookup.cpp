/*
 * Fills the sweep's step table by putting each key to the rule twice, with the cell behind dead
 * and then live.
 */
#include "engine/sweep_lookup.h"

namespace ruitvlk {

SweepLookup::SweepLookup(const RuleLookup& rule) {
  for (unsigned odd = 0; odd < 2; ++odd) {
    for (unsigned b1 = 0; b1 <= 4; ++b1) {
      for (unsigned b2Ahead = 0; b2Ahead <= 3; ++b2Ahead) {
        const unsigned k = odd * kOddKey + key(b1, b2Ahead);
        auto stepOf = [](std::int16_t value) {
          // The unsigned cast keeps a negative value's sign bits from spreading: a step stays
          // within bits 0 to 23, so two fit one word without overlapping.
          return (std::uint64_t{static_cast<std::uint16_t>(value)} << kValueShift) |
                 stepBehind(value > 0);
        };
        const std::uint64_t behindDead = stepOf(rule.newValue(odd != 0, b1, b2Ahead));
        const std::uint64_t behindLive = stepOf(rule.newValue(odd != 0, b1, b2Ahead + 1));
        steps_[k] = behindDead | (behindLive << kLiveStep);
      }
    }
  }
}

}  // namespace ruitvlk
