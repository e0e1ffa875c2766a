// One generation: the cell rule applied once to every inner cell, in ring order, in place.
// Cells later in the sweep see the values already written by this sweep.
#pragma once

#include "engine/automaton_state.h"
#include "engine/cell_rule.h"
#include "engine/ring_order.h"

namespace ruitvlk {

// beforeCell() runs before each cell is updated: the program's break check. It may end the
// program by throwing; the sweep then stops with the cells so far updated.
template <class BeforeCell>
void runSweep(AutomatonState& state, BeforeCell&& beforeCell) {
  const RuleLookup lookup(state.geval, state.table);
  forEachCellInRingOrder([&](int x, int y) {
    beforeCell();
    applyCellRule(state.grid, lookup, x, y);
  });
}

inline void runSweep(AutomatonState& state) {
  runSweep(state, [] {});
}

}  // namespace ruitvlk
