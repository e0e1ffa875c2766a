#include "program/grid_on_screen.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ruitvlk {
namespace {

constexpr int kBlocks = kGridSize * kGridSize / 16 * 16;

// differs[i] = 1 where the low four bits of cells[i] are not shown[i], for whole 16-cell
// blocks. Told that the arrays do not overlap, the compiler does it in vector steps.
void markDifferences(const std::int16_t* __restrict cells, const std::uint8_t* __restrict shown,
                     std::uint8_t* __restrict differs) {
  for (int i = 0; i < kBlocks; ++i) {
    differs[i] = (cells[i] & 0x0F) != shown[i] ? 1 : 0;
  }
}

// Bytes of 0 or 1 to one bit each, byte j to bit j.
unsigned packBytes(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return static_cast<unsigned>((word * 0x0102040810204080) >> 56);
}

std::uint64_t reversedBits(std::uint64_t v) {
  v = ((v >> 1) & 0x5555555555555555) | ((v & 0x5555555555555555) << 1);
  v = ((v >> 2) & 0x3333333333333333) | ((v & 0x3333333333333333) << 2);
  v = ((v >> 4) & 0x0F0F0F0F0F0F0F0F) | ((v & 0x0F0F0F0F0F0F0F0F) << 4);
  v = ((v >> 8) & 0x00FF00FF00FF00FF) | ((v & 0x00FF00FF00FF00FF) << 8);
  v = ((v >> 16) & 0x0000FFFF0000FFFF) | ((v & 0x0000FFFF0000FFFF) << 16);
  return (v >> 32) | (v << 32);
}

// Bits 0 .. length - 1 (1 to 128) in the opposite order.
RunMask reversed(const RunMask& mask, int length) {
  const std::uint64_t high = reversedBits(mask.words[0]);
  const std::uint64_t low = reversedBits(mask.words[1]);
  // Reversed as 128 bits, the mask ends at the top: shift it down by the room left.
  const int shift = 128 - length;
  if (shift >= 64) {
    return {{high >> (shift - 64), 0}};
  }
  if (shift == 0) {
    return {{low, high}};
  }
  return {{(low >> shift) | (high << (64 - shift)), high >> shift}};
}

}  // namespace

GridOnScreen::GridOnScreen(const Screen& screen, const GridLayout& layout)
    : layout_(layout), lines_(layout), clears_(screen.clearCount()) {
  if (!layout.sharesEdges() || !lines_.usable()) {
    throw std::invalid_argument("the grid drawing needs boxes that share their edges");
  }
  using P = CoveredPart;
  for (int place = 0; place < kInnerCellCount; ++place) {
    const int cell = kRingPlaces.cellAt[place];
    const unsigned parts = kCoveredParts[place];
    const GridLayout::Span& columns = layout.columns(cell % kGridSize);
    const GridLayout::Span& rows = layout.rows(cell / kGridSize);
    const int left = (parts & P::kLeftEdge) != 0 ? 1 : 0;
    const int top = (parts & P::kTopEdge) != 0 ? 1 : 0;
    // The masks say to the compiler what the static_assert and the box sizes guarantee: each
    // value fits its bit-field.
    showing_[place] = {
        static_cast<std::uint32_t>(rows.first + top * kScreenWidth + columns.first + left) &
            0x7FFFFu,
        static_cast<std::uint32_t>(columns.count - left - ((parts & P::kRightEdge) != 0 ? 1 : 0)) &
            0xFu,
        static_cast<std::uint32_t>(rows.count - top - ((parts & P::kBottomEdge) != 0 ? 1 : 0)) &
            0xFu,
        parts >= P::kTopLeftCorner ? 1u : 0u};
  }
}

void GridOnScreen::paintCoveredCorners(std::uint8_t* topLeft, const CellGrid& grid,
                                       int place) const {
  using P = CoveredPart;
  const ShowingPart part = showing_[place];
  const int cell = kRingPlaces.cellAt[place];
  const unsigned parts = kCoveredParts[place];
  const int width = part.width;
  const int bottomRow = (part.rows - 1) * kScreenWidth;
  auto corner = [&](unsigned covered, int offset, int diagonal) {
    if ((parts & covered) != 0) {
      topLeft[offset] = static_cast<std::uint8_t>(grid.cells[cell + diagonal] & 0x0F);
    }
  };
  corner(P::kTopLeftCorner, 0, kGridSize - 1);
  corner(P::kTopRightCorner, width - 1, kGridSize + 1);
  corner(P::kBottomLeftCorner, bottomRow, -kGridSize - 1);
  corner(P::kBottomRightCorner, bottomRow + width - 1, -kGridSize + 1);
}

int GridOnScreen::findChanges(const CellGrid& grid) {
  markDifferences(grid.cells.data(), colours_.data(), changed_.data());
  for (int y = 0; y < kGridSize; y += kLastIndex) {
    std::memset(changed_.data() + y * kGridSize, 0, kGridSize);
  }
  for (int y = 1; y < kLastIndex; ++y) {
    changed_[CellGrid::index(0, y)] = 0;
    changed_[CellGrid::index(kLastIndex, y)] = 0;
  }
  int count = 0;
  for (int i = 0; i < kBlocks; ++i) {
    count += changed_[i];
  }
  return count;
}

RunMask GridOnScreen::rowRunChanges(const RingRun& run) const {
  RunMask mask;
  if (run.length == 0) {
    return mask;
  }
  const int last = run.x + run.dx * (run.length - 1);
  const std::uint8_t* row = changed_.data() + CellGrid::index(std::min(run.x, last), run.y);
  // Bit i for the cell i to the right of the run's left end, eight at a time; the bits past
  // its right end are cleared after.
  for (int i = 0; i < run.length; i += 8) {
    mask.words[i >> 6] |= std::uint64_t{packBytes(row + i)} << (i & 63);
  }
  if (run.length < 64) {
    mask.words[0] &= (std::uint64_t{1} << run.length) - 1;
  } else {
    mask.words[1] &= (std::uint64_t{1} << (run.length - 64)) - 1;
  }
  return run.dx > 0 ? mask : reversed(mask, run.length);
}

RunMask GridOnScreen::columnRunChanges(const RingRun& run) const {
  RunMask mask;
  const std::uint8_t* cell = changed_.data() + CellGrid::index(run.x, run.y);
  const int step = run.dy * kGridSize;
  // Each word gathered in a register: a mask in memory would make every cell wait on the last.
  for (int w = 0, i = 0; w < 2; ++w) {
    std::uint64_t bits = 0;
    for (; i < run.length && i < 64 * (w + 1); ++i, cell += step) {
      bits |= std::uint64_t{*cell} << (i & 63);
    }
    mask.words[w] = bits;
  }
  return mask;
}

}  // namespace ruitvlk
