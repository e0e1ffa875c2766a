#include "ui/grid_drawing.h"

#include "engine/ring_order.h"

namespace ruitvlk {

void setGridWindow(Console& console) {
  console.setWindow(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
}

void drawGrid(Console& console, const CellGrid& grid) {
  forEachCellInRingOrder([&](int x, int y) {
    console.checkBreakAtStep();
    const auto left = static_cast<float>(x);
    const auto bottom = static_cast<float>(y);
    console.fillBox(left, bottom, left + 1.0f, bottom + 1.0f, grid.at(x, y));
  });
}

}  // namespace ruitvlk
