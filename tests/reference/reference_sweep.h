// The plain sweep, kept as the yardstick: the cell rule worked out per cell with its own
// arithmetic (signs of the neighbours, the combined value, the table entry rounded), in ring
// order, in place. The fast sweep must give exactly its grids.
#pragma once

#include "engine/automaton_state.h"
#include "engine/ring_order.h"

namespace ruitvlk::reference {

// Applies the rule to inner cell (x, y) the plain way and writes its new value.
void referenceUpdateCell(AutomatonState& state, int x, int y);

// beforeCell() runs before each cell is updated, as the program's break check does.
template <class BeforeCell>
void referenceSweep(AutomatonState& state, BeforeCell&& beforeCell) {
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      for (int i = 0; i < run.length; ++i) {
        beforeCell();
        referenceUpdateCell(state, run.x + i * run.dx, run.y + i * run.dy);
      }
    }
  }
}

inline void referenceSweep(AutomatonState& state) {
  referenceSweep(state, [] {});
}

}  // namespace ruitvlk::reference
