// The plain grid drawing, kept as the yardstick: each inner cell's box mapped through the
// screen's window and filled with fillBox, in ring order. The fast drawing must leave exactly
// its screens, also when it is stopped part-way.
#pragma once

#include "console/screen.h"
#include "engine/automaton_state.h"
#include "tests/reference/ring_walk.h"

namespace ruitvlk::reference {

// beforeBox(i) runs before box i (counted from 0 in ring order) is filled; it may stop the
// drawing by throwing.
template <class BeforeBox>
void referenceDrawGrid(Screen& screen, const CellGrid& grid, BeforeBox&& beforeBox) {
  int box = 0;
  forEachCellInRingOrder([&](int x, int y) {
    beforeBox(box++);
    const auto left = static_cast<float>(x);
    const auto bottom = static_cast<float>(y);
    screen.fillBox(left, bottom, left + 1.0f, bottom + 1.0f, grid.at(x, y));
  });
}

}  // namespace ruitvlk::reference
