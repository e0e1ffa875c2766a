#include "engine/sweep_lookup.h"

namespace ruitvlk {

SweepLookup::SweepLookup(const RuleLookup& rule) {
  for (unsigned odd = 0; odd < 2; ++odd) {
    for (unsigned b1 = 0; b1 <= 4; ++b1) {
      for (unsigned b2Ahead = 0; b2Ahead <= 3; ++b2Ahead) {
        const unsigned k = odd * kOddKey + key(b1, b2Ahead);
        const std::int16_t behindDead = rule.newValue(odd != 0, b1, b2Ahead);
        const std::int16_t behindLive = rule.newValue(odd != 0, b1, b2Ahead + 1);
        values_[2 * k] = behindDead;
        values_[2 * k + 1] = behindLive;
        liveWithBehindDead_[k] = behindDead > 0 ? 1 : 0;
        liveFlip_[k] = (behindDead > 0) != (behindLive > 0) ? 1 : 0;
      }
    }
  }
}

}  // namespace ruitvlk
