// The random seeding: every one of the 102 x 102 cells, border included, becomes live with
// probability startvul, in the colour of the lowest On table entry.
#pragma once

#include "engine/automaton_state.h"

namespace ruitvlk {

// Chooses liveColour from the lowest On entry; keeps it when every entry is Off.
void chooseLiveColour(Automaton& state);

// draw() returns the next random draw, an exact value in [0, 1]; beforeCell() is the
// program's break check. x runs outer and y inner, one draw per cell; a cell is live when
// its draw is strictly below startvul (compared exactly, the draw not rounded first).
template <class Draw, class BeforeCell>
void seedGrid(Automaton& state, Draw&& draw, BeforeCell&& beforeCell) {
  chooseLiveColour(state);
  const double threshold = state.startvul;
  for (int x = 0; x < kGridSize; ++x) {
    for (int y = 0; y < kGridSize; ++y) {
      beforeCell();
      state.grid.at(x, y) = draw() < threshold ? state.liveColour : std::int16_t{0};
    }
  }
}

}  // namespace ruitvlk
