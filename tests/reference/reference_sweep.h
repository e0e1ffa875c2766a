// The plain sweep, kept as the yardstick: the cell rule worked out per cell with its own
// arithmetic (signs of the neighbours, the combined value, the table entry rounded), in ring
// order, in place. The fast sweep must give exactly its grids.
#pragma once

#include "engine/automaton_state.h"
#include "tests/reference/ring_walk.h"

namespace ruitvlk::reference {

// Applies the rule to inner cell (x, y) the plain way and writes its new value.
void referenceUpdateCell(Automaton& state, int x, int y);

// beforeCell() runs before each cell is updated, as the program's break check does.
template <class BeforeCell>
void referenceSweep(Automaton& state, BeforeCell&& beforeCell) {
  forEachCellInRingOrder([&](int x, int y) {
    beforeCell();
    referenceUpdateCell(state, x, y);
  });
}

inline void referenceSweep(Automaton& state) {
  referenceSweep(state, [] {});
}

}  // namespace ruitvlk::reference
