// The liveness of every cell again, column by column, for the column runs: there a run's
// neighbours lie along columns, and stored by columns they can be summed eight cells at a
// time as a row run's are. A cell's byte is the low byte of the sweep's step (0 dead, 32
// live), so that a column run writes it straight from the word it carries.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/automaton_state.h"
#include "engine/live_grid.h"
#include "engine/sweep_lookup.h"
#include "kernels/byte_transpose.h"

namespace ruitvlk {

// Indexed by x * kGridSize + y; room after the last column for the keys' wide reads.
inline constexpr int kColumnPadding = 32;
using LiveColumns = std::array<std::uint8_t, kGridSize * kGridSize + kColumnPadding>;

inline constexpr int columnIndex(int x, int y) {
  return x * kGridSize + y;
}

namespace live_detail {

// The rows of column x whose old liveness the column runs read, as their own column ahead,
// their outer column or (the next ring's top row) their inner one: one line either side of
// the ring runs of x. The corners of the grid are read by no column run.
inline constexpr int firstReadRow(int x) {
  return std::max(std::min(x, kLastIndex - x) - 1, 0);
}
inline constexpr int lastReadRow(int x) {
  return std::min(std::max(x, kLastIndex - x) + 1, kLastIndex);
}

}  // namespace live_detail

// Fills `columns` from the row-ordered liveness grid (0 or 1 a cell): the rows that the
// column runs read, in blocks of sixteen by sixteen (the last of a line overlapping the one
// before), and 0 elsewhere.
inline void fillLiveColumns(LiveColumns& columns, const LiveGrid& live) {
  using live_detail::firstReadRow;
  using live_detail::lastReadRow;
  constexpr int kBlock = 16;
  constexpr int kLastBlock = kGridSize - kBlock;
  columns.fill(0);
  for (int x = 0;; x = std::min(x + kBlock, kLastBlock)) {
    const int first = std::min(firstReadRow(x), firstReadRow(x + kBlock - 1));
    const int last = std::max(lastReadRow(x), lastReadRow(x + kBlock - 1));
    for (int y = first;; y = std::min(y + kBlock, kLastBlock)) {
      transposeBlock16(live.data() + CellGrid::index(x, y), kGridSize,
                       columns.data() + columnIndex(x, y), kGridSize, SweepLookup::kLiveByte);
      if (y + kBlock > last) {
        break;
      }
    }
    if (x == kLastBlock) {
      break;
    }
  }
}

namespace live_detail {

// The keys of eight cells of a column at once, as eightKeys does them for a row, from the
// column outside the run, the one inside it and the run's own column one cell ahead. The
// bytes are 0 or 32, so no sum leaves its byte before it is shifted down: by 5 for the counts
// themselves, by 3 for four times them (the low five bits of every byte are 0, so nothing
// crosses into the byte below).
inline void eightColumnKeys(const std::uint8_t* outer, const std::uint8_t* inner,
                            const std::uint8_t* ahead, const std::uint8_t* odd,
                            std::uint64_t oddMask, std::uint8_t* keys) {
  const std::uint64_t sidesBefore = load8(outer - 1) + load8(inner - 1);
  const std::uint64_t sidesHere = load8(outer) + load8(inner);
  const std::uint64_t sidesAfter = load8(outer + 1) + load8(inner + 1);
  const std::uint64_t key = ((sidesBefore + sidesAfter) >> 3) + ((sidesHere + load8(ahead)) >> 5) +
                            (load8(odd) & oddMask);
  std::memcpy(keys, &key, sizeof key);
}

}  // namespace live_detail

// The keys of cells lo..hi of column x for a run in direction dy (+1 or -1), indexed by y:
// the column outside the run is x + dy (run 2 goes up the right column, run 4 down the left
// one), the cell ahead y + dy. Those columns must hold the values the run will see. Sixteen
// cells per step; the keys after hi to the end of the last sixteen are left undefined.
inline void columnKeys(const LiveColumns& columns, int x, int lo, int hi, int dy, RowKeys& keys) {
  using live_detail::eightColumnKeys;
  const std::uint8_t* outer = columns.data() + columnIndex(x + dy, 0);
  const std::uint8_t* inner = columns.data() + columnIndex(x - dy, 0);
  const std::uint8_t* ahead = columns.data() + columnIndex(x, 0) + dy;
  const std::uint8_t* odd = live_detail::kOddColumnKeys.data();
  const std::uint64_t oddMask = (x & 1) != 0 ? ~std::uint64_t{0} : 0;
  for (int y = lo; y <= hi; y += 16) {
    eightColumnKeys(outer + y, inner + y, ahead + y, odd + y, oddMask, keys.data() + y);
    eightColumnKeys(outer + y + 8, inner + y + 8, ahead + y + 8, odd + y + 8, oddMask,
                    keys.data() + y + 8);
  }
}

// Brings the column bytes of the two cells at either end of cells lo..hi of row y up to date
// from the row-ordered grid: the next ring's column runs read them as their inner side, and
// the last column run of a ring the first cell of its first row as the cell ahead of its last.
inline void refreshLiveColumnEnds(LiveColumns& columns, const LiveGrid& live, int y, int lo,
                                  int hi) {
  constexpr std::uint8_t kLive = SweepLookup::kLiveByte;
  const std::uint8_t* row = live.data() + CellGrid::index(0, y);
  std::uint8_t* first = columns.data() + columnIndex(lo, y);
  std::uint8_t* last = columns.data() + columnIndex(hi, y);
  first[0] = static_cast<std::uint8_t>(row[lo] * kLive);
  first[kGridSize] = static_cast<std::uint8_t>(row[lo + 1] * kLive);
  last[-kGridSize] = static_cast<std::uint8_t>(row[hi - 1] * kLive);
  last[0] = static_cast<std::uint8_t>(row[hi] * kLive);
}

}  // namespace ruitvlk
