/*
 * Works out once, for each inner cell index, which pixel columns and rows its box covers, so that
 * drawing needs no window arithmetic. The window must be set before the layout is built from it.
 */
#include "ui/grid_drawing.h"

namespace ruitvlk {

GridLayout::GridLayout(const WorldWindow& window) {
  fitsFixedStores_ = true;
  for (int i = kOutermostInnerRing; i <= kLastIndex - kOutermostInnerRing; ++i) {
    // Whole-number corners, exactly as drawGrid hands them to fillBox.
    const auto low = static_cast<double>(static_cast<float>(i));
    const auto high = static_cast<double>(static_cast<float>(i) + 1.0f);
    const PixelSpan columns = window.columnSpan(low, high);
    const PixelSpan rows = window.rowSpan(low, high);
    columns_[i] = {columns.first, columns.count()};
    // Rows are kept as pixel offsets: a box starting at row 10 stores 10 * kScreenWidth.
    rows_[i] = {rows.first * kScreenWidth, rows.count()};
    fitsFixedStores_ = fitsFixedStores_ && (columns.count() == 5 || columns.count() == 6) &&
                       (rows.count() == 5 || rows.count() == 6);
  }
}

GridLayout setGridWindow(Console& console) {
  console.setWindow(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
  return GridLayout(console.screen().window());
}

}  // namespace ruitvlk
