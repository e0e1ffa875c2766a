/*
 * Picks the colour for live cells from the table's first nonzero entry, rounded.
 */
#include "engine/random_seeding.h"

#include "engine/cell_rule.h"

namespace ruitvlk {

void chooseLiveColour(Automaton& state) {
  for (float entry : state.table) {
    if (entry != 0.0f) {
      state.liveColour = cellValueOf(entry);
      return;
    }
  }
}

}  // namespace ruitvlk
