// The liveness of every cell as one byte, 0 or 1, that the sweep keeps beside the grid so
// that neighbour counts are plain byte sums, eight cells at a time along a row.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/automaton_state.h"
#include "engine/sweep_lookup.h"

namespace ruitvlk {

// Room after the last cell, so that eight-byte reads near the end of the grid stay inside.
inline constexpr int kLivePadding = 16;
using LiveGrid = std::array<std::uint8_t, kGridSize * kGridSize + kLivePadding>;

// Keys of the cells of one row, indexed by x; eight bytes of room after the last.
using RowKeys = std::array<std::uint8_t, kGridSize + 8>;

namespace live_detail {

inline std::uint64_t load8(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The odd key offset at odd x, nothing at even x: added on rows where y is odd.
inline constexpr std::array<std::uint8_t, kGridSize + 8> kOddColumnKeys = [] {
  std::array<std::uint8_t, kGridSize + 8> keys{};
  for (std::size_t x = 1; x < keys.size(); x += 2) {
    keys[x] = SweepLookup::kOddKey;
  }
  return keys;
}();

}  // namespace live_detail

// Fills `live` from the grid: 1 where a cell is above 0. Cells are never negative.
inline void fillLiveGrid(LiveGrid& live, const CellGrid& grid) {
  // A whole number of 16-cell blocks first, so that the compiler can do it in vector steps.
  constexpr int kBlocks = (kGridSize * kGridSize) / 16 * 16;
  for (int i = 0; i < kBlocks; ++i) {
    live[i] = grid.cells[i] > 0 ? 1 : 0;
  }
  for (int i = kBlocks; i < kGridSize * kGridSize; ++i) {
    live[i] = grid.cells[i] > 0 ? 1 : 0;
  }
}

// The keys of cells lo..hi of row y for a run in direction dx (+1 or -1), so that the cell
// ahead is x + dx. Rows y - 1 and y + 1 and the cells ahead must hold the values the run
// will see. Eight cells per step: every byte of a word is one cell, and no sum leaves its byte
// (the largest key is 39).
inline void rowKeys(const LiveGrid& live, int y, int lo, int hi, int dx, RowKeys& keys) {
  using live_detail::load8;
  const std::uint8_t* above = live.data() + (y - 1) * kGridSize;
  const std::uint8_t* below = live.data() + (y + 1) * kGridSize;
  const std::uint8_t* ahead = live.data() + y * kGridSize + dx;
  const std::uint64_t oddRow = (y & 1) != 0 ? ~std::uint64_t{0} : 0;
  for (int x = lo; x <= hi; x += 8) {
    const std::uint64_t sidesBefore = load8(above + x - 1) + load8(below + x - 1);
    const std::uint64_t sidesHere = load8(above + x) + load8(below + x);
    const std::uint64_t sidesAfter = load8(above + x + 1) + load8(below + x + 1);
    const std::uint64_t key = ((sidesBefore + sidesAfter) << 2) + sidesHere + load8(ahead + x) +
                              (load8(live_detail::kOddColumnKeys.data() + x) & oddRow);
    std::memcpy(keys.data() + x, &key, sizeof key);
  }
}

// Brings cells lo..hi of row y of `live` up to date with the grid, four cells per step; the
// up to three cells after hi are brought up to date too. A run stores only its cells' values
// while it is swept, one store per cell, and leaves this to the end.
inline void refreshLiveRow(LiveGrid& live, const CellGrid& grid, int y, int lo, int hi) {
  // The packing below takes cell j of a word from bits 16j..16j+15.
  static_assert(std::endian::native == std::endian::little);
  const std::int16_t* cells = grid.cells.data() + y * kGridSize;
  std::uint8_t* liveRow = live.data() + y * kGridSize;
  for (int x = lo; x <= hi; x += 4) {
    std::uint64_t four;
    std::memcpy(&four, cells + x, sizeof four);
    // Bit 15 of each 16-bit cell + 0x7FFF is set where the cell is above 0 (0..32767).
    std::uint64_t bits = ((four + 0x7FFF7FFF7FFF7FFF) >> 15) & 0x0001000100010001;
    bits = (bits | (bits >> 8)) & 0x0000FFFF0000FFFF;
    const auto bytes = static_cast<std::uint32_t>(bits | (bits >> 16));
    std::memcpy(liveRow + x, &bytes, sizeof bytes);
  }
}

}  // namespace ruitvlk
