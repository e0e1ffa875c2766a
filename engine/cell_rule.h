// The cell rule: how the live diagonal (b1) and orthogonal (b2) neighbour counts of an inner
// cell combine under geval into a value 0..8, and the cell's new value from it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/automaton_state.h"

namespace ruitvlk {

// The combined value for counts b1, b2 (each 0..4) under geval at a cell whose
// coordinate product is p = x * y. Uses the rule's own arithmetic: signed 16-bit integers,
// a floor for "z", halves to even for "e", and the sign of the remainders of p and p + 1
// for "u" and "i".
std::int16_t combinedValue(char geval, std::int16_t b1, std::int16_t b2, std::int16_t p);

// The value that a table entry writes into a cell: the entry rounded to the nearest integer,
// halves to even.
std::int16_t cellValueOf(float entry);

// The new cell value for every (parity, b1, b2) under one setting of geval and the table.
// Rebuilt from the rule whenever the setting may have changed; the sweep only looks up.
class RuleLookup {
 public:
  RuleLookup(char geval, const StateTable& table);

  // odd is true where x * y is odd.
  std::int16_t newValue(bool odd, int b1, int b2) const { return values_[odd][b1][b2]; }

 private:
  std::array<std::array<std::array<std::int16_t, 5>, 5>, 2> values_{};
};

}  // namespace ruitvlk
