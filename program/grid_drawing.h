// Where the grid window puts the boxes of the grid drawing: every inner cell as a filled box in
// its own colour, ring by ring in the sweep's order; the border is never drawn. The drawing
// itself is GridOnScreen's (grid_on_screen.h).
#pragma once

#include <array>

#include "console/console.h"
#include "engine/automaton_state.h"
#include "program/grid_window.h"

namespace ruitvlk {

// Where the boxes fall on the screen, worked out once from a window with the very mapping
// that fillBox uses. The box of cell (x, y) covers the columns of x and the rows of y.
class GridLayout {
 public:
  struct Span {
    int first;  // the first column, or the offset of the first row in the framebuffer
    int count;  // 0 when the box lies off the screen on this axis
  };

  // Nothing placed, for a run that shows nothing.
  GridLayout() = default;
  explicit GridLayout(const GridWindow& window);

  const Span& columns(int x) const { return columns_[x]; }
  const Span& rows(int y) const { return rows_[y]; }
  // Every inner box is 5 or 6 pixels wide and high, and neighbouring boxes share exactly
  // their edge column or row, so that each pixel of a box is covered by that box and the
  // neighbours on its side or corner only. The grid window's boxes do.
  bool sharesEdges() const { return sharesEdges_; }

 private:
  std::array<Span, kGridSize> columns_{};
  std::array<Span, kGridSize> rows_{};
  bool sharesEdges_ = false;
};

// Sets the grid window on the console's screen; returns where it puts the boxes.
GridLayout setGridWindow(Console& console);

// The box of the cell at grid index `cell` filled through the screen's window, as any window
// draws it.
void fillCellBox(Console& console, const CellGrid& grid, int cell);

}  // namespace ruitvlk
