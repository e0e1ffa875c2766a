// The grid area painted line by line. After a whole grid has been drawn box by box in ring
// order, every pixel shows the colour of the last box covering it, so the area's image is a
// function of the cells' colours alone: each pixel row is a fixed sequence of (cell, columns)
// segments, and the rows inside a box row repeat one another. A row is built once from its
// segments and copied to the rows that repeat it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/automaton_state.h"
#include "ui/grid_drawing.h"

namespace ruitvlk {

class GridScanlines {
 public:
  // Usable only when the boxes tile a rectangle without holes, as a shared-edge layout does.
  explicit GridScanlines(const GridLayout& layout);

  bool usable() const { return usable_; }
  // Leaves the framebuffer exactly as drawGrid leaves it when it completes.
  void paint(std::uint8_t* pixels, const CellGrid& grid);

 private:
  struct Segment {
    std::uint16_t cell;
    std::uint16_t column;  // from the area's left edge
  };

  bool usable_ = false;
  int left_ = 0;
  int width_ = 0;
  int top_ = 0;  // the area's first row
  // For each row of the area, the first segment of its pattern; a row whose pattern is the
  // one of the row above has kRepeat.
  std::vector<int> rowStart_;
  std::vector<Segment> segments_;   // each pattern's segments, left to right, then a sentinel
  std::vector<std::uint8_t> line_;  // the row being built, with room for 8-byte stores
  static constexpr int kRepeat = -1;
};

}  // namespace ruitvlk
