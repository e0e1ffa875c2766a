/*
 * Sets and flips outcome-table entries in the caller's own state, and checks letters against
 * kGevals.
 */
#include "engine/automaton_state.h"

#include <algorithm>
#include <cmath>

namespace ruitvlk {

bool isGeval(char letter) {
  return std::find(kGevals.begin(), kGevals.end(), letter) != kGevals.end();
}

void setStartValues(Automaton& state, float firstDraw) {
  // Clears first, since a later fill would wipe the two On entries.
  state.table.fill(0.0f);
  state.table[2] = stateColour[2];
  state.table[6] = stateColour[6];
  state.geval = 'a';
  state.startvul = firstDraw;
}

void toggleEntry(StateTable& table, int k) {
  // For k = 6, colour 9: |0 - 9| = 9, then |9 - 9| = 0.
  table[k] = std::fabs(table[k] - stateColour[k]);
}

}  // namespace ruitvlk
