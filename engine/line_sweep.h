// The sweep by lines: each run done 64 cells at a time by the run kernel (kernels/line_runs.h),
// where this processor has one. The break check is looked at before and after each run rather
// than before each cell: where it is due before a run, the run goes cell by cell with the check
// before each cell; where it falls due while a run is swept, the run's cells are put back as
// they were and the run goes cell by cell from its start. So the check sees at every call the
// grid that the cell-by-cell sweep leaves at that place.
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

// Brings both lines of every cell of the run up to date with the grid.
void refreshLines(line_runs::LiveLines& lines, const CellGrid& grid, const RingRun& run);

// Puts the run's cells back to their values in `before`.
void restoreRun(CellGrid& grid, const CellGrid& before, const RingRun& run);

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
      runs.line[runs.count] = run.dy == 0
                                  ? line_runs::Run{false, run.y, run.x, run.dx, run.length}
                                  : line_runs::Run{true, run.x, run.y, run.dy, run.length};
      runs.place[runs.count] = place;
      place += run.length;
      ++runs.count;
    }
  }
  return runs;
}();

// The run one cell at a time from the grid itself, with the check before each cell; then
// both lines of its cells brought up to date.
template <class BeforeCell>
void sweepRunCellByCell(CellGrid& grid, line_runs::LiveLines& lines, const SweepLookup& single,
                        int index, BeforeCell& beforeCell) {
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
    const unsigned b1 = live(x - 1, y - 1) + live(x + 1, y - 1) + live(x - 1, y + 1) +
                        live(x + 1, y + 1);
    // The orthogonal neighbours but the one behind: the two at the sides and the one ahead.
    const unsigned sides = run.dx != 0 ? live(x, y - 1) + live(x, y + 1)
                                       : live(x - 1, y) + live(x + 1, y);
    const unsigned odd = ((x * y) & 1) != 0 ? SweepLookup::kOddKey : 0;
    const unsigned key = odd + SweepLookup::key(b1, sides + live(x + run.dx, y + run.dy));
    step = single.step(key, step);
    grid.at(x, y) = SweepLookup::value(step);
  }
  refreshLines(lines, grid, run);
}

template <class BeforeCell>
bool isDue(const void* check) {
  return static_cast<const BeforeCell*>(check)->due();
}

}  // namespace line_sweep_detail

template <class BeforeCell>
[[gnu::noinline]] void sweepGridByLines(Automaton& state, const SweepTables& tables,
                                        BeforeCell& beforeCell) {
  using line_sweep_detail::kSweepRuns;
  using line_sweep_detail::sweepRunCellByCell;
  line_runs::LiveLines& lines = sweepLinesOfThisThread();
  std::int16_t* cells = state.grid.cells.data();
  line_runs::fillLines(cells, lines);
  if constexpr (std::is_same_v<BeforeCell, NoCheck>) {
    line_runs::sweepRuns(cells, lines, tables.runs(), kSweepRuns.line.data(), kSweepRuns.count,
                         nullptr, nullptr);
  } else if constexpr (!requires { beforeCell.due(); }) {
    // Always due: every run cell by cell.
    for (int i = 0; i < kSweepRuns.count; ++i) {
      sweepRunCellByCell(state.grid, lines, tables.single(), i, beforeCell);
    }
  } else {
    // The grid of the sweep's start, to put back a run inside which the check fell due.
    const CellGrid before = state.grid;
    for (int i = 0; i < kSweepRuns.count;) {
      if (beforeCell.due()) {
        sweepRunCellByCell(state.grid, lines, tables.single(), i, beforeCell);
        ++i;
        continue;
      }
      const line_runs::RunsDone done = line_runs::sweepRuns(
          cells, lines, tables.runs(), kSweepRuns.line.data() + i, kSweepRuns.count - i,
          line_sweep_detail::isDue<BeforeCell>, &beforeCell);
      i += done.runs;
      if (done.due) {
        restoreRun(state.grid, before, kSweepRuns.ring[i - 1]);
        sweepRunCellByCell(state.grid, lines, tables.single(), i - 1, beforeCell);
      }
    }
  }
}

}  // namespace ruitvlk
