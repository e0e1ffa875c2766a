// The grid drawing: every inner cell as a filled box in its own colour through the grid
// window, ring by ring in the sweep's order; the border is never drawn.
#pragma once

#include "console/console.h"
#include "engine/automaton_state.h"

namespace ruitvlk {

// The grid window's corners, each held in single precision.
inline constexpr float kWindowLeft = -26.667f;
inline constexpr float kWindowTop = 105.0f;
inline constexpr float kWindowRight = 106.67f;
inline constexpr float kWindowBottom = 0.0f;

// Sets the grid window on the console's screen.
void setGridWindow(Console& console);

// Draws all 10,000 inner cells, dead ones in colour 0, one break check per box.
void drawGrid(Console& console, const CellGrid& grid);

}  // namespace ruitvlk
