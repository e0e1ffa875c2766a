// One generation: the cell rule applied once to every inner cell, in ring order, in place.
// Cells later in the sweep see the values already written by this sweep.
#pragma once

#include <algorithm>

#include "engine/automaton_state.h"
#include "engine/cell_rule.h"
#include "engine/live_grid.h"
#include "engine/pair_lookup.h"
#include "engine/ring_order.h"
#include "engine/run_keys.h"
#include "engine/step_check.h"
#include "engine/sweep_lookup.h"
#include "engine/sweep_memory.h"

namespace ruitvlk {
namespace sweep_detail {

// Both run kinds rely on this: the two lines of cells on either side of a run are not written
// while the run is swept, and the cell ahead still holds its old value. So every count but
// that of the cell behind is known before the run: its keys are worked out first, and the
// cell behind is the one just written, whose liveness the loop carries from step to step
// (SweepLookup::step), two cells a step where it can (PairLookup::step).
//
// The loops store nothing but the new cell values: a second store per cell, to another line,
// would cost about as much as all the rest. So the liveness grid lags behind: row runs bring
// their row up to date when they are done, and column runs only their last cell, which the
// top row run of the same ring reads. The other cells of a column run are read again only by
// the column runs of the next ring, as their inner side, and those read that side from the
// cells themselves.

// The two tables a run's chain reads.
struct RunLookups {
  const SweepLookup& single;
  const PairLookup& pairs;
};

// A run of `length` cells, the first at `place`: before each, beforeCell when due.
// sweepFrom(from) does cells from, from + 1, ... until the check is due again and returns the
// number of the run's cells done then.
template <class BeforeCell, class SweepFrom>
void sweepWithChecks(int length, int place, BeforeCell& beforeCell, SweepFrom sweepFrom) {
  for (int done = 0; done < length;) {
    if (checkDue(beforeCell)) {
      beforeCell(place + done);
    }
    done = sweepFrom(done);
  }
}

// Cells from, from + 1, ... of a run, the first one without looking at the check, until the
// run ends or the check is due: returns the number of the run's cells done then. The run's
// cells are at places first, first + kDir, ... (x for a row, y for a column), the cell at
// place p at cells[p * kPlaceStride]. Two cells a step, with one table read: the first cell
// is stored before the check is looked at for the second, so that a check sees the grid of
// every place, and where it is due the second waits for the next call. The last cell of a
// run with an odd number left goes alone. The check is a copy: its atomic load would make the
// compiler read a referenced one again for every cell.
template <int kDir, std::ptrdiff_t kPlaceStride, class BeforeCell>
int sweepRunCells(std::int16_t* cells, const RunKeys& keys, const RunPairs& pairs,
                  RunLookups lookups, int first, int length, int from,
                  const BeforeCell beforeCell) {
  constexpr std::ptrdiff_t kStep = kDir * kPlaceStride;
  // The loop ends on places rather than on a count of cells left, which the compilers kept
  // beside the place and worked out again every step.
  const std::ptrdiff_t last = first + kDir * (length - 1);
  const std::ptrdiff_t end = last + kDir;
  std::ptrdiff_t p = first + kDir * from;
  std::int16_t* cell = cells + p * kPlaceStride;
  std::uint64_t step = SweepLookup::stepBehind(cell[-kStep] > 0);
  for (;;) {
    if (p == last) {
      *cell = SweepLookup::value(lookups.single.step(keys[p], step));
      return length;
    }
    step = lookups.pairs.step(pairs[p], step);
    cell[0] = PairLookup::first(step);
    if (checkDue(beforeCell)) {
      return static_cast<int>(kDir * (p + kDir - first));
    }
    cell[kStep] = PairLookup::second(step);
    p += 2 * kDir;
    cell += 2 * kStep;
    if (p == end || checkDue(beforeCell)) {
      return static_cast<int>(kDir * (p - first));
    }
  }
}

// A run along a row: its keys are worked out for the whole run first, eight cells at a time.
template <int kDx, class BeforeCell>
void sweepRowRun(CellGrid& grid, LiveGrid& live, RunLookups lookups, const RingRun& run, int place,
                 BeforeCell& beforeCell) {
  const int last = run.x + kDx * (run.length - 1);
  const int lo = std::min(run.x, last);
  const int hi = std::max(run.x, last);
  RunKeys keys;
  rowKeys(live, run.y, lo, hi, kDx, keys);
  RunPairs pairs;
  pairKeys<kDx>(keys, lo, hi, pairs);
  std::int16_t* cells = grid.cells.data() + run.y * kGridSize;
  sweepWithChecks(run.length, place, beforeCell, [&](int from) {
    return sweepRunCells<kDx, 1>(cells, keys, pairs, lookups, run.x, run.length, from, beforeCell);
  });
  refreshLiveRow(live, grid, run.y, lo, hi);
}

// A run along a column, the same way: its keys first, then the chain down the column.
template <int kDy, class BeforeCell>
void sweepColumnRun(CellGrid& grid, LiveGrid& live, RunLookups lookups, const RingRun& run,
                    int place, BeforeCell& beforeCell) {
  const int last = run.y + kDy * (run.length - 1);
  const int lo = std::min(run.y, last);
  const int hi = std::max(run.y, last);
  RunKeys keys;
  columnKeys<kDy>(live, grid, run.x, lo, hi, keys);
  RunPairs pairs;
  pairKeys<kDy>(keys, lo, hi, pairs);
  std::int16_t* cells = grid.cells.data() + run.x;
  sweepWithChecks(run.length, place, beforeCell, [&](int from) {
    return sweepRunCells<kDy, kGridSize>(cells, keys, pairs, lookups, run.y, run.length, from,
                                         beforeCell);
  });
  const int lastCell = CellGrid::index(run.x, last);
  live[lastCell] = grid.cells[lastCell] > 0 ? 1 : 0;
}

// One run, with its direction fixed at compile time so that the loops' steps are constants.
template <class BeforeCell>
void sweepRun(CellGrid& grid, LiveGrid& live, RunLookups lookups, const RingRun& run, int place,
              BeforeCell& beforeCell) {
  if (run.dx > 0) {
    sweepRowRun<1>(grid, live, lookups, run, place, beforeCell);
  } else if (run.dx < 0) {
    sweepRowRun<-1>(grid, live, lookups, run, place, beforeCell);
  } else if (run.dy > 0) {
    sweepColumnRun<1>(grid, live, lookups, run, place, beforeCell);
  } else {
    sweepColumnRun<-1>(grid, live, lookups, run, place, beforeCell);
  }
}

}  // namespace sweep_detail

// Every cell in turn. beforeCell(place) runs before the cell at each place (ring_places.h) is
// updated: the program's break check. It may end the program by throwing; the sweep then stops
// with the cells so far updated. It must not change the grid. A check with a due() member is
// called only where due() holds, and promises that a call would do nothing elsewhere. Kept out
// of line: inlined into a caller's loop, the sweep's loops lose registers to the caller and run
// a tenth slower.
template <class BeforeCell>
[[gnu::noinline]] void sweepGrid(Automaton& state, BeforeCell beforeCell) {
  const SweepLookup single{RuleLookup(state.geval, state.table)};
  const sweep_detail::RunLookups lookups{single, PairLookup::of(single)};
  LiveGrid live;
  fillLiveGrid(live, state.grid);
  int place = 0;
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      if (run.length == 0) {
        continue;
      }
      sweep_detail::sweepRun(state.grid, live, lookups, run, place, beforeCell);
      place += run.length;
    }
  }
}

inline void sweepGrid(Automaton& state) {
  sweepGrid(state, NoCheck{});
}

// The same generation, visiting only the cells that the memory says may change when it can,
// every cell otherwise (and after a reseed, or a change of geval or of the table). The grid
// is the full sweep's at every call of beforeCell(place), which runs before each cell visited
// and serves the stretch of cells left as they are before it too: place is the first cell not
// yet passed.
template <class BeforeCell>
void sweepGrid(Automaton& state, SweepMemory& memory, BeforeCell beforeCell) {
  if (!memory.learns()) {
    sweepGrid(state, beforeCell);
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
  sweepGrid(state, beforeCell);
  memory.learnEnd(state);
}

}  // namespace ruitvlk
