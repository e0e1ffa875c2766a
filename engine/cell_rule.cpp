#include "engine/cell_rule.h"

#include <cmath>
#include <cstdlib>

namespace ruitvlk {
namespace {

std::int16_t sign(int n) {
  return static_cast<std::int16_t>((n > 0) - (n < 0));
}

}  // namespace

std::int16_t combinedValue(char geval, std::int16_t b1, std::int16_t b2, std::int16_t p) {
  switch (geval) {
    case 'a':
      return static_cast<std::int16_t>(b1 + b2);
    case 'z':
      return static_cast<std::int16_t>(std::floor(static_cast<float>(b1 * b2) / 2.0f));
    case 'e': {
      const int squares = std::abs(b1 * b1 - b2 * b2);
      // nearbyint rounds halves to even in the default rounding mode.
      return static_cast<std::int16_t>(std::nearbyint(static_cast<float>(squares) * 0.5f));
    }
    case 'r':
      return static_cast<std::int16_t>(std::abs(b1 - b2));
    case 't':
      return b1;
    case 'y':
      return b2;
    case 'u':
      return static_cast<std::int16_t>(sign(p % 2) * b1 + sign((p + 1) % 2) * b2);
    case 'i':
      return static_cast<std::int16_t>(sign(p % 2) * b1 + sign((p + 1) % 2) * (8 - b2));
    default:
      // geval is always one of the eight letters; an unknown letter combines like "a".
      return static_cast<std::int16_t>(b1 + b2);
  }
}

std::int16_t cellValueOf(float entry) {
  return static_cast<std::int16_t>(std::nearbyint(entry));
}

RuleLookup::RuleLookup(char geval, const StateTable& table) {
  // p = 1 stands for every odd product, p = 2 for every even one: the rule only looks at the
  // remainders of p and p + 1.
  for (int odd = 0; odd < 2; ++odd) {
    const std::int16_t p = odd ? 1 : 2;
    for (std::int16_t b1 = 0; b1 <= 4; ++b1) {
      for (std::int16_t b2 = 0; b2 <= 4; ++b2) {
        values_[odd][b1][b2] = cellValueOf(table[combinedValue(geval, b1, b2, p)]);
      }
    }
  }
}

}  // namespace ruitvlk
