// One generation: the cell rule applied once to every inner cell, in ring order, in place.
// Cells later in the sweep see the values already written by this sweep.
#pragma once

#include <algorithm>

#include "engine/automaton_state.h"
#include "engine/cell_rule.h"
#include "engine/live_columns.h"
#include "engine/live_grid.h"
#include "engine/ring_order.h"
#include "engine/step_check.h"
#include "engine/sweep_lookup.h"
#include "engine/sweep_memory.h"

namespace ruitvlk {
namespace sweep_detail {

// Both run kinds rely on this: the two lines of cells on either side of a run are not written
// while the run is swept, and the cell ahead still holds its old value (but for the last cell
// of a ring, whose cell ahead is the ring's first, written and brought up to date before). So
// every key is known before the run starts, and the cell behind is the one just written,
// whose liveness the loop carries from step to step (SweepLookup::step).
//
// The liveness is kept twice: by rows (LiveGrid) for the row runs' keys and by columns
// (LiveColumns) for the column runs', each summed eight cells at a time. A row run's loop
// stores nothing but the new cell values and brings its row up to date when it is done, and
// the column bytes of the two cells at either end of the row, the only ones of a row that a
// column run reads. A column run's loop also stores each new cell's column byte, the low byte
// of its step: the next ring's column runs read those as their inner side. Of a column run's
// cells only the last is read by a row run (the top row of the same ring), and the run brings
// that one's row byte up to date at its end.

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
// the check, until the run ends or the check is due: returns the number of the run's cells done
// then. The check is a copy: its atomic load would make the compiler read a referenced one
// again for every cell.
template <int kDx, class BeforeCell>
int sweepRowCells(std::int16_t* cells, const RowKeys& keys, const SweepLookup& lookup,
                  const RingRun& run, int from, const BeforeCell beforeCell) {
  // The loop ends on the cell past the run rather than on a count of cells left, which the
  // compilers kept beside the cell's place and worked out again every cell.
  const std::ptrdiff_t first = run.x;
  const std::ptrdiff_t end = first + kDx * run.length;
  std::ptrdiff_t x = first + kDx * from;
  std::uint64_t step = SweepLookup::stepBehind(cells[x - kDx] > 0);
  do {
    step = lookup.step(keys[x], step);
    cells[x] = SweepLookup::value(step);
    x += kDx;
  } while (x != end && !checkDue(beforeCell));
  return static_cast<int>(kDx * (x - first));
}

// A run along a row: its keys are worked out for the whole run first, eight cells at a time.
template <int kDx, class BeforeCell>
void sweepRowRun(CellGrid& grid, LiveGrid& live, LiveColumns& columns, const SweepLookup& lookup,
                 const RingRun& run, int place, BeforeCell& beforeCell) {
  const int last = run.x + kDx * (run.length - 1);
  const int lo = std::min(run.x, last);
  const int hi = std::max(run.x, last);
  RowKeys keys;
  rowKeys(live, run.y, lo, hi, kDx, keys);
  std::int16_t* cells = grid.cells.data() + run.y * kGridSize;
  sweepWithChecks(run.length, place, beforeCell, [&](int from) {
    return sweepRowCells<kDx>(cells, keys, lookup, run, from, beforeCell);
  });
  refreshLiveRow(live, grid, run.y, lo, hi);
  refreshLiveColumnEnds(columns, live, run.y, lo, hi);
}

// Cells from, from + 1, ... of a column run in direction kDy, as sweepRowCells does them, and
// the new cells' liveness into their column bytes, which the next ring's column runs read as
// their inner side.
template <int kDy, class BeforeCell>
int sweepColumnCells(std::int16_t* cells, std::uint8_t* liveColumn, const RowKeys& keys,
                     const SweepLookup& lookup, const RingRun& run, int from,
                     const BeforeCell beforeCell) {
  constexpr std::ptrdiff_t kStep = kDy * kGridSize;
  const std::ptrdiff_t first = run.y;
  const std::ptrdiff_t end = first + kDy * run.length;
  std::ptrdiff_t y = first + kDy * from;
  std::int16_t* cell = cells + CellGrid::index(run.x, static_cast<int>(y));
  std::uint64_t step = SweepLookup::stepBehind(cell[-kStep] > 0);
  do {
    step = lookup.step(keys[y], step);
    *cell = SweepLookup::value(step);
    liveColumn[y] = SweepLookup::liveByte(step);
    cell += kStep;
    y += kDy;
  } while (y != end && !checkDue(beforeCell));
  return static_cast<int>(kDy * (y - first));
}

// A run along a column: its keys are worked out for the whole run first, from the liveness
// stored by columns, as a row run's are.
template <int kDy, class BeforeCell>
void sweepColumnRun(CellGrid& grid, LiveGrid& live, LiveColumns& columns, const SweepLookup& lookup,
                    const RingRun& run, int place, BeforeCell& beforeCell) {
  const int last = run.y + kDy * (run.length - 1);
  RowKeys keys;
  columnKeys(columns, run.x, std::min(run.y, last), std::max(run.y, last), kDy, keys);
  std::int16_t* cells = grid.cells.data();
  std::uint8_t* liveColumn = columns.data() + columnIndex(run.x, 0);
  sweepWithChecks(run.length, place, beforeCell, [&](int from) {
    return sweepColumnCells<kDy>(cells, liveColumn, keys, lookup, run, from, beforeCell);
  });
  const int lastCell = CellGrid::index(run.x, last);
  live[lastCell] = grid.cells[lastCell] > 0 ? 1 : 0;
}

// One run, with its direction fixed at compile time so that the loops' steps are constants.
template <class BeforeCell>
void sweepRun(CellGrid& grid, LiveGrid& live, LiveColumns& columns, const SweepLookup& lookup,
              const RingRun& run, int place, BeforeCell& beforeCell) {
  if (run.dx > 0) {
    sweepRowRun<1>(grid, live, columns, lookup, run, place, beforeCell);
  } else if (run.dx < 0) {
    sweepRowRun<-1>(grid, live, columns, lookup, run, place, beforeCell);
  } else if (run.dy > 0) {
    sweepColumnRun<1>(grid, live, columns, lookup, run, place, beforeCell);
  } else {
    sweepColumnRun<-1>(grid, live, columns, lookup, run, place, beforeCell);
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
  const SweepLookup lookup{RuleLookup(state.geval, state.table)};
  LiveGrid live;
  fillLiveGrid(live, state.grid);
  LiveColumns columns;
  fillLiveColumns(columns, live);
  int place = 0;
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      if (run.length == 0) {
        continue;
      }
      sweep_detail::sweepRun(state.grid, live, columns, lookup, run, place, beforeCell);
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
