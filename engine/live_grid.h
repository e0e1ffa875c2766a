// The liveness of every cell as one byte, 0 or 1, that the sweep keeps beside the grid so
// that neighbour counts are plain byte sums, eight cells at a time along a row.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/automaton_state.h"
#include "engine/sweep_lookup.h"

namespace ruitvlk {

// Room after the last cell, so that eight-byte reads near the end of the grid stay inside.
inline constexpr int kLivePadding = 16;
using LiveGrid = std::array<std::uint8_t, kGridSize * kGridSize + kLivePadding>;

// Keys of the cells of one row, indexed by x; sixteen bytes of room after the last.
using RowKeys = std::array<std::uint8_t, kGridSize + 16>;

namespace live_detail {

// The odd key offset at odd x, nothing at even x: added on rows where y is odd.
inline constexpr std::array<std::uint8_t, kGridSize + 16> kOddColumnKeys = [] {
  std::array<std::uint8_t, kGridSize + 16> keys{};
  for (std::size_t x = 1; x < keys.size(); x += 2) {
    keys[x] = SweepLookup::kOddKey;
  }
  return keys;
}();

}  // namespace live_detail

namespace live_detail {

inline std::uint64_t load8(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The keys of eight cells of a row at once, one byte each, from the rows above and below, the
// row itself one cell ahead, and the odd keys masked by the row's parity. No sum leaves its
// byte (the largest key is 39). A 64-bit word rather than a byte loop: the browser build's
// compiler leaves a byte loop over these overlapping reads unvectorised.
inline void eightKeys(const std::uint8_t* above, const std::uint8_t* below,
                      const std::uint8_t* ahead, const std::uint8_t* odd, std::uint64_t oddMask,
                      std::uint8_t* keys) {
  const std::uint64_t sidesBefore = load8(above - 1) + load8(below - 1);
  const std::uint64_t sidesHere = load8(above) + load8(below);
  const std::uint64_t sidesAfter = load8(above + 1) + load8(below + 1);
  const std::uint64_t key =
      ((sidesBefore + sidesAfter) << 2) + sidesHere + load8(ahead) + (load8(odd) & oddMask);
  std::memcpy(keys, &key, sizeof key);
}

// live[i] = 1 where cells[i] is above 0, for sixteen cells. Told that the two do not overlap,
// the compilers do it in vector steps.
inline void sixteenLive(const std::int16_t* __restrict cells, std::uint8_t* __restrict live) {
  for (int i = 0; i < 16; ++i) {
    live[i] = cells[i] > 0 ? 1 : 0;
  }
}

}  // namespace live_detail

// Fills `live` from the grid: 1 where a cell is above 0. Cells are never negative. Sixteen
// cells a step through sixteenLive, which tells the compiler that the two do not overlap: where
// `live` is a member of an object the grid might be part of, a plain loop stays one byte at a
// time (a twelfth of the unshown pass went on that).
inline void fillLiveGrid(LiveGrid& live, const CellGrid& grid) {
  constexpr int kBlocks = (kGridSize * kGridSize) / 16 * 16;
  for (int i = 0; i < kBlocks; i += 16) {
    live_detail::sixteenLive(grid.cells.data() + i, live.data() + i);
  }
  for (int i = kBlocks; i < kGridSize * kGridSize; ++i) {
    live[i] = grid.cells[i] > 0 ? 1 : 0;
  }
}

// The keys of cells lo..hi of row y for a run in direction dx (+1 or -1), so that the cell
// ahead is x + dx. Rows y - 1 and y + 1 and the cells ahead must hold the values the run
// will see. Sixteen cells per step; the keys after hi to the end of the last sixteen are left
// undefined.
inline void rowKeys(const LiveGrid& live, int y, int lo, int hi, int dx, RowKeys& keys) {
  using live_detail::eightKeys;
  const std::uint8_t* above = live.data() + (y - 1) * kGridSize;
  const std::uint8_t* below = live.data() + (y + 1) * kGridSize;
  const std::uint8_t* ahead = live.data() + y * kGridSize + dx;
  const std::uint8_t* odd = live_detail::kOddColumnKeys.data();
  const std::uint64_t oddMask = (y & 1) != 0 ? ~std::uint64_t{0} : 0;
  for (int x = lo; x <= hi; x += 16) {
    eightKeys(above + x, below + x, ahead + x, odd + x, oddMask, keys.data() + x);
    eightKeys(above + x + 8, below + x + 8, ahead + x + 8, odd + x + 8, oddMask,
              keys.data() + x + 8);
  }
}

// Brings cells lo..hi of row y of `live` up to date with the grid, sixteen cells per step. Up
// to fifteen cells after hi get the liveness of their cells too: for a cell not swept yet that
// is what it holds already, for one swept it is only more up to date. A run stores only its
// cells' values while it is swept, one store per cell, and leaves this to the end.
inline void refreshLiveRow(LiveGrid& live, const CellGrid& grid, int y, int lo, int hi) {
  const std::int16_t* cells = grid.cells.data() + y * kGridSize;
  std::uint8_t* liveRow = live.data() + y * kGridSize;
  for (int x = lo; x <= hi; x += 16) {
    live_detail::sixteenLive(cells + x, liveRow + x);
  }
}

}  // namespace ruitvlk
