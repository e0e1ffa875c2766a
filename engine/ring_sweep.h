// One generation: the cell rule applied once to every inner cell, in ring order, in place.
// Cells later in the sweep see the values already written by this sweep.
#pragma once

#include "engine/automaton_state.h"
#include "engine/cell_rule.h"
#include "engine/live_grid.h"
#include "engine/ring_order.h"
#include "engine/sweep_lookup.h"

namespace ruitvlk {
namespace sweep_detail {

// Both run kinds rely on this: the two lines of cells on either side of a run are not written
// while the run is swept, and the cell ahead still holds its old value. So every count but
// that of the cell behind is known before each cell, and the cell behind is the one just
// written, whose liveness the loop carries from step to step.

// A run along a row: its keys are worked out for the whole run first, eight cells at a time.
template <class BeforeCell>
void sweepRowRun(CellGrid& grid, LiveGrid& live, const SweepLookup& lookup, const RingRun& run,
                 BeforeCell& beforeCell) {
  const int last = run.x + run.dx * (run.length - 1);
  RowKeys keys;
  rowKeys(live, run.y, std::min(run.x, last), std::max(run.x, last), run.dx, keys);
  std::int16_t* cells = grid.cells.data() + run.y * kGridSize;
  std::uint8_t* liveRow = live.data() + run.y * kGridSize;
  unsigned behindLive = liveRow[run.x - run.dx];
  const int end = last + run.dx;
  for (int x = run.x; x != end; x += run.dx) {
    beforeCell();
    const unsigned key = keys[x];
    cells[x] = lookup.value(key, behindLive);
    behindLive = lookup.liveAfter(key, behindLive);
    liveRow[x] = static_cast<std::uint8_t>(behindLive);
  }
}

// A run along a column: the counts of the two neighbouring columns slide along with the run.
template <class BeforeCell>
void sweepColumnRun(CellGrid& grid, LiveGrid& live, const SweepLookup& lookup, const RingRun& run,
                    BeforeCell& beforeCell) {
  const int step = run.dy * kGridSize;
  const std::uint8_t* cellLive = live.data();
  auto sides = [cellLive](int i) { return unsigned{cellLive[i - 1]} + cellLive[i + 1]; };
  // x * y is odd where both are; along a column y alternates.
  const unsigned oddToggle = (run.x & 1) != 0 ? SweepLookup::kOddKey : 0;
  unsigned oddKey = (run.y & 1) != 0 ? oddToggle : 0;
  int i = CellGrid::index(run.x, run.y);
  const int end = i + step * run.length;
  unsigned sidesBehind = sides(i - step);
  unsigned sidesHere = sides(i);
  unsigned behindLive = live[i - step];
  for (; i != end; i += step) {
    beforeCell();
    const unsigned sidesAhead = sides(i + step);
    const unsigned key =
        oddKey + SweepLookup::key(sidesBehind + sidesAhead, sidesHere + live[i + step]);
    grid.cells[i] = lookup.value(key, behindLive);
    behindLive = lookup.liveAfter(key, behindLive);
    live[i] = static_cast<std::uint8_t>(behindLive);
    sidesBehind = sidesHere;
    sidesHere = sidesAhead;
    oddKey ^= oddToggle;
  }
}

}  // namespace sweep_detail

// beforeCell() runs before each cell is updated: the program's break check. It may end the
// program by throwing; the sweep then stops with the cells so far updated. It must not
// change the grid.
template <class BeforeCell>
void runSweep(AutomatonState& state, BeforeCell beforeCell) {
  const SweepLookup lookup{RuleLookup(state.geval, state.table)};
  LiveGrid live;
  fillLiveGrid(live, state.grid);
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      if (run.length == 0) {
        continue;
      }
      if (run.dx != 0) {
        sweep_detail::sweepRowRun(state.grid, live, lookup, run, beforeCell);
      } else {
        sweep_detail::sweepColumnRun(state.grid, live, lookup, run, beforeCell);
      }
    }
  }
}

inline void runSweep(AutomatonState& state) {
  runSweep(state, [] {});
}

}  // namespace ruitvlk
