// The inputs of a run's chain that are known before it starts: a column run's keys, and the
// pair keys of any run, two cells at a time.
#pragma once

#include <array>
#include <cstdint>

#include "engine/automaton_state.h"
#include "engine/live_grid.h"
#include "engine/pair_lookup.h"
#include "engine/sweep_lookup.h"

namespace ruitvlk {

// Pair keys of a run by the place of the pair's first cell: x for a row, y for a column.
using RunPairs = std::array<std::uint16_t, kGridSize>;

// The keys of cells lo..hi (by y) of column x for a run in direction kDy (+1 up, -1 down). On
// the outer side the liveness grid holds the old cells, not swept yet; the inner side was
// swept by the rings inside, whose column runs leave the liveness grid behind, so it is read
// from the cells themselves. The cell ahead is read from the liveness grid: not swept yet, or
// at the end of run 4 the corner of run 1, which brought its row up to date.
template <int kDy>
void columnKeys(const LiveGrid& live, const CellGrid& grid, int x, int lo, int hi, RunKeys& keys) {
  constexpr int kInner = -kDy;
  // The live cells of the two side columns on each row from the row before lo to the one after
  // hi: the sums that the keys of three rows share.
  std::array<std::uint8_t, kGridSize> sides;
  for (int y = lo - 1; y <= hi + 1; ++y) {
    const int at = CellGrid::index(x, y);
    sides[y] = static_cast<std::uint8_t>(live[at - kInner] + (grid.cells[at + kInner] > 0 ? 1 : 0));
  }
  const unsigned oddColumn = (x & 1) != 0 ? SweepLookup::kOddKey : 0;
  for (int y = lo; y <= hi; ++y) {
    const unsigned odd = (y & 1) != 0 ? oddColumn : 0;
    keys[y] = static_cast<std::uint8_t>(
        odd + SweepLookup::key(unsigned{sides[y - 1]} + sides[y + 1],
                               unsigned{sides[y]} + live[CellGrid::index(x, y + kDy)]));
  }
}

// The pair key of every two neighbouring cells of a run over places lo..hi in direction kDir,
// at the place of the first of the two. Neither key is looked at outside lo..hi.
template <int kDir>
void pairKeys(const RunKeys& keys, int lo, int hi, RunPairs& pairs) {
  const int first = kDir > 0 ? lo : lo + 1;
  const int last = kDir > 0 ? hi - 1 : hi;
  for (int p = first; p <= last; ++p) {
    pairs[p] = static_cast<std::uint16_t>(PairLookup::pair(keys[p], keys[p + kDir]));
  }
}

}  // namespace ruitvlk
