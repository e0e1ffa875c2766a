// The sweep by lines: the runs done 64 cells at a time by the run kernel (kernels/line_runs.h),
// where this processor has one. The break check is looked at before the sweep and after it
// rather than before each cell: where it is due before, the sweep goes cell by cell with the
// check before each cell; where it falls due during the sweep, the grid goes back to the
// sweep's start and the sweep is done again cell by cell. So the check sees at every call the
// grid that the cell-by-cell sweep leaves at that place, and takes a request at most one sweep
// later.
#pragma once

#include <array>
#include <type_traits>

#include "engine/automaton_state.h"
#include "engine/ring_order.h"
#include "engine/step_check.h"
#include "engine/sweep_lookup.h"
#include "engine/sweep_tables.h"
#include "kernels/line_runs.h"

namespace ruitvlk {

// The lines of this thread, kept so that their padding is cleared once. Valid from one
// fillLines to the end of that sweep; nothing that a sweep calls may sweep.
line_runs::LiveLines& sweepLinesOfThisThread();

namespace line_sweep_detail {

// The sweep's runs in order, as the ring order and as the kernel takes them, each with the
// place of its first cell; runs without cells are left out.
struct SweepRuns {
  static constexpr int kMost = 4 * (kInnermostRing - kOutermostInnerRing + 1);
  std::array<RingRun, kMost> ring{};
  std::array<line_runs::Run, kMost> line{};
  std::array<int, kMost> place{};
  int count = 0;
};

inline constexpr SweepRuns kSweepRuns = [] {
  SweepRuns runs;
  int place = 0;
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      if (run.length == 0) {
        continue;
      }
      runs.ring[runs.count] = run;
      runs.line[runs.count] = run.dy == 0 ? line_runs::Run{false, run.y, run.x, run.dx, run.length}
                                          : line_runs::Run{true, run.x, run.y, run.dy, run.length};
      runs.place[runs.count] = place;
      place += run.length;
      ++runs.count;
    }
  }
  return runs;
}();

// The run one cell at a time from the grid itself, with the check before each cell.
template <class BeforeCell>
void sweepRunCellByCell(CellGrid& grid, const SweepLookup& single, int index,
                        BeforeCell& beforeCell) {
  const RingRun& run = kSweepRuns.ring[index];
  const int place = kSweepRuns.place[index];
  auto live = [&grid](int x, int y) { return grid.at(x, y) > 0 ? 1u : 0u; };
  int x = run.x;
  int y = run.y;
  std::uint64_t step = SweepLookup::stepBehind(live(x - run.dx, y - run.dy) != 0);
  for (int i = 0; i < run.length; ++i, x += run.dx, y += run.dy) {
    if (checkDue(beforeCell)) {
      beforeCell(place + i);
    }
    const unsigned b1 =
        live(x - 1, y - 1) + live(x + 1, y - 1) + live(x - 1, y + 1) + live(x + 1, y + 1);
    // The orthogonal neighbours but the one behind: the two at the sides and the one ahead.
    const unsigned sides =
        run.dx != 0 ? live(x, y - 1) + live(x, y + 1) : live(x - 1, y) + live(x + 1, y);
    const unsigned odd = ((x * y) & 1) != 0 ? SweepLookup::kOddKey : 0;
    const unsigned key = odd + SweepLookup::key(b1, sides + live(x + run.dx, y + run.dy));
    step = single.step(key, step);
    grid.at(x, y) = SweepLookup::value(step);
  }
}

}  // namespace line_sweep_detail

template <class BeforeCell>
[[gnu::noinline]] void sweepGridByLines(Automaton& state, const SweepTables& tables,
                                        BeforeCell& beforeCell) {
  using line_sweep_detail::kSweepRuns;
  auto cellByCell = [&] {
    for (int i = 0; i < kSweepRuns.count; ++i) {
      line_sweep_detail::sweepRunCellByCell(state.grid, tables.single(), i, beforeCell);
    }
  };
  auto byLines = [&] {
    line_runs::LiveLines& lines = sweepLinesOfThisThread();
    line_runs::fillLines(state.grid.cells.data(), lines);
    line_runs::sweepRuns(state.grid.cells.data(), lines, tables.runs(), kSweepRuns.line.data(),
                         kSweepRuns.count);
  };
  if constexpr (std::is_same_v<BeforeCell, NoCheck>) {
    byLines();
  } else if constexpr (!requires { beforeCell.due(); }) {
    // Always due.
    cellByCell();
  } else if (beforeCell.due()) {
    cellByCell();
  } else {
    // The grid of the sweep's start, to go back to where the check fell due in the sweep.
    const CellGrid before = state.grid;
    byLines();
    if (beforeCell.due()) {
      state.grid = before;
      cellByCell();
    }
  }
}

}  // namespace ruitvlk
