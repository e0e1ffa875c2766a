#include "ui/grid_scanlines.h"

#include <algorithm>
#include <cstring>

namespace ruitvlk {

GridScanlines::GridScanlines(const GridLayout& layout) {
  if (!layout.sharesEdges()) {
    return;
  }
  // The owner of each pixel: the last box in ring order that covers it.
  constexpr std::uint16_t kNobody = 0xFFFF;
  std::vector<std::uint16_t> owner(kScreenWidth * kScreenHeight, kNobody);
  int left = kScreenWidth, right = 0, top = kScreenHeight, bottom = 0;
  for (int place = 0; place < kInnerCellCount; ++place) {
    const int cell = kRingPlaces.cellAt[place];
    const GridLayout::Span& columns = layout.columns(cell % kGridSize);
    const GridLayout::Span& rows = layout.rows(cell / kGridSize);
    const int firstRow = rows.first / kScreenWidth;
    for (int y = firstRow; y < firstRow + rows.count; ++y) {
      std::fill_n(owner.begin() + y * kScreenWidth + columns.first, columns.count,
                  static_cast<std::uint16_t>(cell));
    }
    left = std::min(left, columns.first);
    right = std::max(right, columns.first + columns.count);
    top = std::min(top, firstRow);
    bottom = std::max(bottom, firstRow + rows.count);
  }
  left_ = left;
  width_ = right - left;
  top_ = top;
  for (int y = top; y < bottom; ++y) {
    const std::uint16_t* row = owner.data() + y * kScreenWidth + left;
    if (std::find(row, row + width_, kNobody) != row + width_) {
      return;
    }
    if (y > top && std::equal(row, row + width_, row - kScreenWidth)) {
      rowStart_.push_back(kRepeat);
      continue;
    }
    rowStart_.push_back(static_cast<int>(segments_.size()));
    for (int x = 0; x < width_; ++x) {
      if (x == 0 || row[x] != row[x - 1]) {
        segments_.push_back({row[x], static_cast<std::uint16_t>(x)});
      }
    }
    segments_.push_back({0, static_cast<std::uint16_t>(width_)});
  }
  line_.resize(static_cast<std::size_t>(width_) + 8);
  usable_ = true;
}

void GridScanlines::paint(std::uint8_t* pixels, const CellGrid& grid) {
  // Byte stores may alias anything in memory, so what the loops read stays in locals.
  std::uint8_t* line = line_.data();
  const std::int16_t* cells = grid.cells.data();
  const Segment* segments = segments_.data();
  const int width = width_;
  std::uint8_t* row = pixels + top_ * kScreenWidth + left_;
  for (const int start : rowStart_) {
    if (start != kRepeat) {
      // Segments are at least one pixel wide and at most eight: each 8-byte store is cut
      // back by the next one, the last one by the sentinel's room at the line's end.
      for (const Segment* s = segments + start; s->column < width; ++s) {
        const std::uint64_t colour =
            static_cast<std::uint64_t>(cells[s->cell] & 0x0F) * 0x0101010101010101u;
        std::memcpy(line + s->column, &colour, sizeof colour);
      }
    }
    std::memcpy(row, line, static_cast<std::size_t>(width));
    row += kScreenWidth;
  }
}

}  // namespace ruitvlk
