// One generation: the cell rule applied once to every inner cell, in ring order, in place.
// Cells later in the sweep see the values already written by this sweep.
#pragma once

#include <algorithm>

#include "engine/automaton_state.h"
#include "engine/cell_rule.h"
#include "engine/live_grid.h"
#include "engine/ring_order.h"
#include "engine/sweep_lookup.h"
#include "engine/sweep_memory.h"

namespace ruitvlk {
namespace sweep_detail {

// Both run kinds rely on this: the two lines of cells on either side of a run are not written
// while the run is swept, and the cell ahead still holds its old value. So every count but
// that of the cell behind is known before each cell, and the cell behind is the one just
// written, whose liveness the loop carries from step to step.
//
// The loops store nothing but the new cell values: a second store per cell, to another line,
// would cost about as much as all the rest. So the liveness grid lags behind: row runs bring
// their row up to date when they are done, and column runs only their last cell, which the
// top row run of the same ring reads. The other cells of a column run are read again only by
// the column runs of the next ring, as their inner side, and those read that side from the
// cells themselves.

// A run along a row: its keys are worked out for the whole run first, eight cells at a time.
template <class BeforeCell>
void sweepRowRun(CellGrid& grid, LiveGrid& live, const SweepLookup& lookup, const RingRun& run,
                 int place, BeforeCell& beforeCell) {
  const int last = run.x + run.dx * (run.length - 1);
  const int lo = std::min(run.x, last);
  const int hi = std::max(run.x, last);
  RowKeys keys;
  rowKeys(live, run.y, lo, hi, run.dx, keys);
  std::int16_t* cells = grid.cells.data() + run.y * kGridSize;
  unsigned behindLive = live[CellGrid::index(run.x - run.dx, run.y)];
  for (int x = run.x, n = run.length; n > 0; --n, x += run.dx, ++place) {
    beforeCell(place);
    const unsigned key = keys[x];
    cells[x] = lookup.value(key, behindLive);
    behindLive = lookup.liveAfter(key, behindLive);
  }
  refreshLiveRow(live, grid, run.y, lo, hi);
}

// A run along a column: the counts of the two neighbouring columns slide along with the run.
template <class BeforeCell>
void sweepColumnRun(CellGrid& grid, LiveGrid& live, const SweepLookup& lookup, const RingRun& run,
                    int place, BeforeCell& beforeCell) {
  const int step = run.dy * kGridSize;
  // Run 2 goes up the right column, run 4 down the left one: the inner side is -1 or +1.
  const int inner = run.dy > 0 ? -1 : 1;
  std::int16_t* cells = grid.cells.data();
  auto sides = [&](int i) { return unsigned{live[i - inner]} + (cells[i + inner] > 0 ? 1u : 0u); };
  // x * y is odd where both are; along a column y alternates.
  const unsigned oddToggle = (run.x & 1) != 0 ? SweepLookup::kOddKey : 0;
  unsigned oddKey = (run.y & 1) != 0 ? oddToggle : 0;
  int i = CellGrid::index(run.x, run.y);
  unsigned sidesBehind = sides(i - step);
  unsigned sidesHere = sides(i);
  unsigned behindLive = cells[i - step] > 0 ? 1 : 0;
  for (int n = run.length; n > 0; --n, i += step, ++place) {
    beforeCell(place);
    const unsigned sidesAhead = sides(i + step);
    const unsigned key =
        oddKey + SweepLookup::key(sidesBehind + sidesAhead, sidesHere + live[i + step]);
    cells[i] = lookup.value(key, behindLive);
    behindLive = lookup.liveAfter(key, behindLive);
    sidesBehind = sidesHere;
    sidesHere = sidesAhead;
    oddKey ^= oddToggle;
  }
  live[i - step] = static_cast<std::uint8_t>(behindLive);
}

}  // namespace sweep_detail

// Every cell in turn. beforeCell(place) runs before the cell at each place (ring_places.h) is
// updated: the program's break check. It may end the program by throwing; the sweep then stops
// with the cells so far updated. It must not change the grid. Kept out of line: inlined into a
// caller's loop, the sweep's loops lose registers to the caller and run a tenth slower.
template <class BeforeCell>
[[gnu::noinline]] void runSweep(AutomatonState& state, BeforeCell beforeCell) {
  const SweepLookup lookup{RuleLookup(state.geval, state.table)};
  LiveGrid live;
  fillLiveGrid(live, state.grid);
  int place = 0;
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      if (run.length == 0) {
        continue;
      }
      if (run.dx != 0) {
        sweep_detail::sweepRowRun(state.grid, live, lookup, run, place, beforeCell);
      } else {
        sweep_detail::sweepColumnRun(state.grid, live, lookup, run, place, beforeCell);
      }
      place += run.length;
    }
  }
}

inline void runSweep(AutomatonState& state) {
  runSweep(state, [](int) {});
}

// The same generation, visiting only the cells that the memory says may change when it can,
// every cell otherwise (and after a reseed, or a change of geval or of the table). The grid
// is the full sweep's at every call of beforeCell(place), which runs before each cell visited
// and serves the stretch of cells left as they are before it too: place is the first cell not
// yet passed.
template <class BeforeCell>
void runSweep(AutomatonState& state, SweepMemory& memory, BeforeCell beforeCell) {
  if (!memory.learns()) {
    runSweep(state, beforeCell);
    return;
  }
  const bool held = memory.holds(state);
  if (held && memory.fewToVisit()) {
    memory.sweepCellsToVisit(state, beforeCell);
    return;
  }
  if (!held) {
    memory.learnStart(state);
  }
  runSweep(state, beforeCell);
  memory.learnEnd(state);
}

}  // namespace ruitvlk
