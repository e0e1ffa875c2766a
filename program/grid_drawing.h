// The grid drawing: every inner cell as a filled box in its own colour through the grid
// window, ring by ring in the sweep's order; the border is never drawn.
#pragma once

#include <array>
#include <cstdint>

#include "console/box_painter.h"
#include "console/console.h"
#include "engine/automaton_state.h"
#include "engine/ring_order.h"
#include "engine/ring_places.h"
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

  // Nothing placed: every box is drawn through fillBox.
  GridLayout() = default;
  explicit GridLayout(const WorldWindow& window);

  const Span& columns(int x) const { return columns_[x]; }
  const Span& rows(int y) const { return rows_[y]; }
  // Every inner box is 5 or 6 pixels wide and high, as the grid window makes them, so the
  // fixed-store painters fit them all.
  bool fitsFixedStores() const { return fitsFixedStores_; }
  // Besides, neighbouring boxes share exactly their edge column or row, so that each pixel of
  // a box is covered by that box and the neighbours on its side or corner only.
  bool sharesEdges() const { return sharesEdges_; }

 private:
  std::array<Span, kGridSize> columns_{};
  std::array<Span, kGridSize> rows_{};
  bool fitsFixedStores_ = false;
  bool sharesEdges_ = false;
};

// Sets the grid window on the console's screen; returns where it puts the boxes.
GridLayout setGridWindow(Console& console);

namespace grid_detail {

inline std::uint8_t* pixels(Console& console) {
  return console.screen().framebuffer().pixels.data();
}

// The pixel stores below may alias anything that lives in memory, so the loops work on copies
// in registers: the run's step, its length and the break check.

// A row run: every box has the run's height, so the rows are a fixed sequence of stores.
template <int kRows, class BeforeBox>
void drawRowRun(std::uint8_t* rowTop, const GridLayout& layout, const CellGrid& grid,
                const RingRun& run, int place, BeforeBox beforeBox) {
  const int step = run.dx;
  const std::int16_t* cell = &grid.cells[CellGrid::index(run.x, run.y)];
  const GridLayout::Span* columns = &layout.columns(run.x);
  for (int n = run.length; n > 0; --n, cell += step, columns += step, ++place) {
    beforeBox(place);
    paintBox<kRows>(rowTop + columns->first, columns->count, colourBytes(*cell));
  }
}

// A column run: every box has the run's width; heights change from box to box.
template <int kWidth, class BeforeBox>
void drawColumnRun(std::uint8_t* columnLeft, const GridLayout& layout, const CellGrid& grid,
                   const RingRun& run, int place, BeforeBox beforeBox) {
  SpareRow spare;
  const int step = run.dy;
  const std::int16_t* cell = &grid.cells[CellGrid::index(run.x, run.y)];
  const GridLayout::Span* rows = &layout.rows(run.y);
  for (int n = run.length; n > 0; --n, cell += step * kGridSize, rows += step, ++place) {
    beforeBox(place);
    paintFiveOrSixRows<kWidth>(columnLeft + rows->first, rows->count, colourBytes(*cell), spare);
  }
}

template <class BeforeBox>
void drawFixedStoreRun(Console& console, const GridLayout& layout, const CellGrid& grid,
                       const RingRun& run, int place, BeforeBox beforeBox) {
  if (run.dy != 0) {
    std::uint8_t* columnLeft = pixels(console) + layout.columns(run.x).first;
    if (layout.columns(run.x).count == 5) {
      drawColumnRun<5>(columnLeft, layout, grid, run, place, beforeBox);
    } else {
      drawColumnRun<6>(columnLeft, layout, grid, run, place, beforeBox);
    }
    return;
  }
  std::uint8_t* rowTop = pixels(console) + layout.rows(run.y).first;
  if (layout.rows(run.y).count == 5) {
    drawRowRun<5>(rowTop, layout, grid, run, place, beforeBox);
  } else {
    drawRowRun<6>(rowTop, layout, grid, run, place, beforeBox);
  }
}

}  // namespace grid_detail

// The box of the cell at grid index `cell` filled through the screen's window, as any window
// draws it.
void fillCellBox(Console& console, const CellGrid& grid, int cell);

// Draws all 10,000 inner cells, dead ones in colour 0, box by box in ring order, with
// beforeBox(box) (the break check) before each box, numbered by its cell's place; if it
// throws, the screen holds exactly the boxes drawn before. The layout must be the one of the
// screen's window.
template <class BeforeBox>
void drawGrid(Console& console, const GridLayout& layout, const CellGrid& grid,
              BeforeBox beforeBox) {
  if (!layout.fitsFixedStores()) {
    for (int place = 0; place < kInnerCellCount; ++place) {
      beforeBox(place);
      fillCellBox(console, grid, kRingPlaces.cellAt[place]);
    }
    return;
  }
  int place = 0;
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      grid_detail::drawFixedStoreRun(console, layout, grid, run, place, beforeBox);
      place += run.length;
    }
  }
}

}  // namespace ruitvlk
