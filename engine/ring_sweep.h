// One generation: the cell rule applied once to every inner cell, in ring order, in place.
// Cells later in the sweep see the values already written by this sweep.
#pragma once

#include <algorithm>

#include "engine/automaton_state.h"
#include "engine/line_sweep.h"
#include "engine/live_grid.h"
#include "engine/pair_lookup.h"
#include "engine/ring_order.h"
#include "engine/step_check.h"
#include "engine/sweep_lookup.h"
#include "engine/sweep_memory.h"
#include "engine/sweep_tables.h"

namespace ruitvlk {
namespace sweep_detail {

// Both run kinds rely on this: the two lines of cells on either side of a run are not written
// while the run is swept, and the cell ahead still holds its old value. So every count but
// that of the cell behind is known before each cell, and the cell behind is the one just
// written, whose liveness the loop carries from step to step (SweepLookup::step; a row run
// two cells a step, PairLookup::step).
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

// Cells from, from + 1, ... of a row run in direction kDx, the first one without looking at
// the check, until the run ends or the check is due: returns the number of the run's cells
// done then. Two cells a step, with one table read, whose pair key is worked out from the two
// cells' keys off the chain. The first cell is stored before the check is looked at for the
// second, so that a check sees the grid of every place, and where it is due the second waits
// for the next call. The last cell of an odd number left goes alone. The check is a copy: its
// atomic load would make the compiler read a referenced one again for every cell.
template <int kDx, class BeforeCell>
int sweepRowCells(std::int16_t* cells, const RowKeys& keys, RunLookups lookups, const RingRun& run,
                  int from, const BeforeCell beforeCell) {
  // The loop ends on a place rather than on a count of cells left, which the compilers kept
  // beside the place and worked out again every step.
  const std::ptrdiff_t first = run.x;
  const std::ptrdiff_t end = first + kDx * run.length;
  std::ptrdiff_t x = first + kDx * from;
  const std::ptrdiff_t pairsEnd = x + kDx * ((run.length - from) & ~1);
  std::uint64_t step = SweepLookup::stepBehind(cells[x - kDx] > 0);
  while (x != pairsEnd) {
    step = lookups.pairs.step(PairLookup::pair(keys[x], keys[x + kDx]), step);
    cells[x] = PairLookup::first(step);
    if (checkDue(beforeCell)) {
      return static_cast<int>(kDx * (x + kDx - first));
    }
    cells[x + kDx] = PairLookup::second(step);
    x += 2 * kDx;
    if (checkDue(beforeCell)) {
      return static_cast<int>(kDx * (x - first));
    }
  }
  if (x != end) {
    cells[x] = SweepLookup::value(lookups.single.step(keys[x], step));
  }
  return run.length;
}

// A run along a row: its keys are worked out for the whole run first, eight cells at a time.
template <int kDx, class BeforeCell>
void sweepRowRun(CellGrid& grid, LiveGrid& live, RunLookups lookups, const RingRun& run, int place,
                 BeforeCell& beforeCell) {
  const int last = run.x + kDx * (run.length - 1);
  const int lo = std::min(run.x, last);
  const int hi = std::max(run.x, last);
  RowKeys keys;
  rowKeys(live, run.y, lo, hi, kDx, keys);
  std::int16_t* cells = grid.cells.data() + run.y * kGridSize;
  sweepWithChecks(run.length, place, beforeCell, [&](int from) {
    return sweepRowCells<kDx>(cells, keys, lookups, run, from, beforeCell);
  });
  refreshLiveRow(live, grid, run.y, lo, hi);
}

// Cells from, from + 1, ... of a column run in direction kDy, as sweepRowCells does them, one cell
// a table read. The counts of the two neighbouring columns slide along with the run. kOddHere is
// the odd key offset of the first cell, kOddNext that of the one after it.
template <int kDy, unsigned kOddHere, unsigned kOddNext, class BeforeCell>
int sweepColumnCells(std::int16_t* cells, const LiveGrid& live, RunLookups lookups,
                     const RingRun& run, int from, const BeforeCell beforeCell) {
  constexpr int kStep = kDy * kGridSize;
  // Run 2 goes up the right column, run 4 down the left one: the inner side is -1 or +1.
  constexpr int kInner = -kDy;
  // The cell and its liveness move together, so that every read is at a fixed distance.
  const int y = run.y + kDy * from;
  std::int16_t* cell = cells + CellGrid::index(run.x, y);
  const std::uint8_t* alive = live.data() + CellGrid::index(run.x, y);
  auto sides = [&](int at) {
    return unsigned{alive[at - kInner]} + (cell[at + kInner] > 0 ? 1u : 0u);
  };
  // x * y is odd where both are; along a column y alternates, so the loop does two cells a
  // turn, each with its own parity (which also leaves the sliding counts in place). Both
  // parities are constants, which the table reads take into their fixed offset.
  unsigned sidesBehind = sides(-kStep);
  unsigned sidesHere = sides(0);
  std::uint64_t step = SweepLookup::stepBehind(cell[-kStep] > 0);
  auto sweepCell = [&](unsigned oddKey) {
    const unsigned sidesAhead = sides(kStep);
    const unsigned key =
        oddKey + SweepLookup::key(sidesBehind + sidesAhead, sidesHere + alive[kStep]);
    step = lookups.single.step(key, step);
    *cell = SweepLookup::value(step);
    sidesBehind = sidesHere;
    sidesHere = sidesAhead;
    cell += kStep;
    alive += kStep;
  };
  int n = run.length - from;
  for (;;) {
    sweepCell(kOddHere);
    if (--n == 0 || checkDue(beforeCell)) {
      break;
    }
    sweepCell(kOddNext);
    if (--n == 0 || checkDue(beforeCell)) {
      break;
    }
  }
  return run.length - n;
}

// A run along a column; the parities of its cells are constants of the loop too: none is odd
// at an even x, and at an odd x every other one, from the first cell on where its y is odd.
template <int kDy, class BeforeCell>
void sweepColumnRun(CellGrid& grid, LiveGrid& live, RunLookups lookups, const RingRun& run,
                    int place, BeforeCell& beforeCell) {
  constexpr unsigned kOdd = SweepLookup::kOddKey;
  std::int16_t* cells = grid.cells.data();
  sweepWithChecks(run.length, place, beforeCell, [&](int from) {
    if ((run.x & 1) == 0) {
      return sweepColumnCells<kDy, 0, 0>(cells, live, lookups, run, from, beforeCell);
    }
    return ((run.y + kDy * from) & 1) != 0
               ? sweepColumnCells<kDy, kOdd, 0>(cells, live, lookups, run, from, beforeCell)
               : sweepColumnCells<kDy, 0, kOdd>(cells, live, lookups, run, from, beforeCell);
  });
  const int last = CellGrid::index(run.x, run.y + kDy * (run.length - 1));
  live[last] = grid.cells[last] > 0 ? 1 : 0;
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
[[gnu::noinline]] void sweepGridCellByCell(Automaton& state, BeforeCell beforeCell) {
  const SweepTables& tables = SweepTables::of(state.geval, state.table);
  const sweep_detail::RunLookups lookups{tables.single(), tables.pairs()};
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

// The same sweep by lines where this processor has the run kernel (line_sweep.h), which leaves
// the same grid and calls the check at the same places with the same grid: cell by cell
// wherever the check is due.
template <class BeforeCell>
void sweepGrid(Automaton& state, BeforeCell beforeCell) {
  if constexpr (line_runs::kBuilt) {
    if (line_runs::supported() &&
        sweepGridByLines(state, SweepTables::of(state.geval, state.table), beforeCell)) {
      return;
    }
  }
  sweepGridCellByCell(state, beforeCell);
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
