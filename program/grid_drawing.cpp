/*
 * Works out each inner box's pixel spans once and tests whether neighbours share an edge;
 * fillCellBox instead fills a single box through whatever window the console has set.
 */
#include "program/grid_drawing.h"

#include "engine/ring_order.h"

namespace ruitvlk {

GridLayout::GridLayout(const GridWindow& window) {
  bool fiveOrSix = true;
  for (int i = kOutermostInnerRing; i <= kLastIndex - kOutermostInnerRing; ++i) {
    // Whole-number corners, exactly as fillCellBox hands them to fillBox.
    const auto low = static_cast<double>(static_cast<float>(i));
    const auto high = static_cast<double>(static_cast<float>(i) + 1.0f);
    const PixelSpan columns = window.columnSpan(low, high);
    const PixelSpan rows = window.rowSpan(low, high);
    columns_[i] = {columns.first, columns.count()};
    // Kept as a framebuffer offset, so that adding a column's first gives the box's top left
    // pixel.
    rows_[i] = {rows.first * kScreenWidth, rows.count()};
    fiveOrSix = fiveOrSix && (columns.count() == 5 || columns.count() == 6) &&
                (rows.count() == 5 || rows.count() == 6);
  }
  // The next box along each axis starts on the last pixel of the one before.
  sharesEdges_ = fiveOrSix;
  // Rows count downwards while y grows upwards, so box i + 1 lies above box i and must end on its
  // first row: starting at row 100 with 6 rows, it ends at 105.
  for (int i = kOutermostInnerRing; i < kLastIndex - kOutermostInnerRing; ++i) {
    sharesEdges_ = sharesEdges_ &&
                   columns_[i + 1].first == columns_[i].first + columns_[i].count - 1 &&
                   rows_[i].first == rows_[i + 1].first + (rows_[i + 1].count - 1) * kScreenWidth;
  }
}

void fillCellBox(Console& console, const CellGrid& grid, int cell) {
  const auto left = static_cast<float>(cell % kGridSize);
  const auto bottom = static_cast<float>(cell / kGridSize);
  console.fillBox(left, bottom, left + 1.0f, bottom + 1.0f, grid.cells[cell]);
}

GridLayout setGridWindow(Console& console) {
  console.setWindow(kGridWindowLeft, kGridWindowTop, kGridWindowRight, kGridWindowBottom);
  return GridLayout(console.screen().gridWindow());
}

}  // namespace ruitvlk
