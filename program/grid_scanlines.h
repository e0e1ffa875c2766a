// The grid area painted line by line. After a whole grid has been drawn box by box in ring
// order, every pixel shows the colour of the last box covering it, so the area's image is a
// function of the cells' colours alone: each pixel row is a fixed picking of cells, from the
// one or two box rows that it crosses, and the rows inside a box row repeat one another. A row
// is picked once, sixteen pixels at a time, and stored into the rows that repeat it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/automaton_state.h"
#include "kernels/line_chunks.h"
#include "program/grid_drawing.h"

namespace ruitvlk {

// Each cell's colour as one byte, the low four bits of its value, with room after the last
// cell for the eight-byte reads of the line chunks.
using CellColours = std::array<std::uint8_t, kGridSize * kGridSize + 8>;
void takeCellColours(const CellGrid& grid, CellColours& colours);

class GridScanlines {
 public:
  // Usable only when the boxes tile a rectangle without holes, as a shared-edge layout does,
  // and every sixteen pixels of a row take their cells from eight columns of each box row.
  explicit GridScanlines(const GridLayout& layout);

  bool usable() const { return usable_; }
  // Leaves the framebuffer exactly as a whole drawing box by box in ring order leaves it,
  // given the colours of the grid drawn.
  void paint(std::uint8_t* pixels, const CellColours& colours) const;

 private:
  // The chunks of one row pattern, as a range of chunks_, and how many rows one after the
  // other show it: the rows inside a box row repeat the row above. A row inside a box row
  // takes its colours from one grid row, and its chunks each from one run of sixteen cells.
  struct RowPlan {
    int first;
    int count;
    int rows;
    bool oneRun;
  };

  bool usable_ = false;
  int left_ = 0;
  int width_ = 0;
  int top_ = 0;  // the area's first row
  std::vector<RowPlan> rows_;
  std::vector<LineChunk> chunks_;
};

}  // namespace ruitvlk
