#include "program/grid_scanlines.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/ring_places.h"
#include "kernels/low_bits.h"

namespace ruitvlk {
namespace {

constexpr std::uint16_t kNobody = 0xFFFF;

// The chunk that gives the sixteen pixels whose owners are `owners`: the cells of the grid
// row with the lower index are read from `low` on, those of the other one from `high` on.
// Nothing when the owners span more than two grid rows, or more than eight columns of one.
std::optional<LineChunk> chunkFor(const std::uint16_t* owners, int column) {
  const auto [lowest, highest] = std::minmax_element(owners, owners + 16);
  const int lowRow = *lowest / kGridSize;
  const int highRow = *highest / kGridSize;
  if (highRow - lowRow > 1) {
    return std::nullopt;
  }
  // The first column of each row's cells.
  int start[2] = {kGridSize, kGridSize};
  for (int i = 0; i < 16; ++i) {
    int& first = start[owners[i] / kGridSize - lowRow];
    first = std::min(first, owners[i] % kGridSize);
  }
  LineChunk chunk{};
  chunk.low = static_cast<std::uint16_t>(lowRow * kGridSize + start[0]);
  // Within one grid row the sixteen source bytes are one run, which can be read at once.
  chunk.high = static_cast<std::uint16_t>(highRow == lowRow ? chunk.low + 8
                                                            : highRow * kGridSize + start[1]);
  chunk.column = static_cast<std::uint16_t>(column);
  for (int i = 0; i < 16; ++i) {
    const int upper = owners[i] / kGridSize - lowRow;
    const int offset = owners[i] - (upper == 0 ? chunk.low : chunk.high);
    if (offset > 7) {
      return std::nullopt;
    }
    chunk.picks[i] = static_cast<std::uint8_t>(8 * upper + offset);
  }
  return chunk;
}

}  // namespace

void takeCellColours(const CellGrid& grid, CellColours& colours) {
  takeLowFourBits(grid.cells.data(), colours.data(), kGridSize * kGridSize);
}

GridScanlines::GridScanlines(const GridLayout& layout) {
  if (!layout.sharesEdges()) {
    return;
  }
  // The owner of each pixel: the last box in ring order that covers it.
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
  if (width_ < 16) {
    return;
  }
  // The first column after `column` that falls on a 16-byte column of the screen; every row
  // starts on one, the screen being 640 pixels wide.
  static_assert(kScreenWidth % 16 == 0);
  auto nextAlignedColumn = [&](int column) { return (left_ + column + 16) / 16 * 16 - left_; };
  for (int y = top; y < bottom; ++y) {
    const std::uint16_t* row = owner.data() + y * kScreenWidth + left;
    if (std::find(row, row + width_, kNobody) != row + width_) {
      return;
    }
    if (y > top && std::equal(row, row + width_, row - kScreenWidth)) {
      ++rows_.back().rows;
      continue;
    }
    const int first = static_cast<int>(chunks_.size());
    // One chunk at the left edge, then chunks on the screen's 16-byte columns, and the last
    // one ending at the right edge; each overlaps the one before where the edges fall between
    // those columns, and paints that part again the same. On those columns (the framebuffer
    // is aligned), no chunk's store crosses a cache line: an unaligned grid would have one
    // store in four across two.
    for (int column = 0;; column = std::min(nextAlignedColumn(column), width_ - 16)) {
      const std::optional<LineChunk> chunk = chunkFor(row + column, column);
      if (!chunk) {
        return;
      }
      chunks_.push_back(*chunk);
      if (column == width_ - 16) {
        break;
      }
    }
    const bool oneRun = std::all_of(chunks_.begin() + first, chunks_.end(),
                                    [](const LineChunk& c) { return c.high == c.low + 8; });
    rows_.push_back({first, static_cast<int>(chunks_.size()) - first, 1, oneRun});
  }
  usable_ = true;
}

void GridScanlines::paint(std::uint8_t* pixels, const CellColours& colours) const {
  std::uint8_t* row = pixels + top_ * kScreenWidth + left_;
  for (const RowPlan& plan : rows_) {
    const std::span<const LineChunk> chunks = std::span(chunks_).subspan(plan.first, plan.count);
    if (plan.oneRun) {
      buildLinesOfOneRun(chunks, colours.data(), row, width_, plan.rows, kScreenWidth);
    } else {
      buildLines(chunks, colours.data(), row, width_, plan.rows, kScreenWidth);
    }
    row += plan.rows * kScreenWidth;
  }
}

}  // namespace ruitvlk
