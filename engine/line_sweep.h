// The sweep by lines: the runs done 64 cells at a time by the run kernel (kernels/line_runs.h),
// where this processor has one. The break check is looked at before the sweep and after it
// rather than before each cell: where it is due before, the sweep is left to go cell by cell
// with the check before each cell; where it falls due during the sweep, the grid goes back to
// the sweep's start and the sweep is left to go again cell by cell. So the check sees at every
// call the grid that the cell-by-cell sweep leaves at that place, and takes a request at most
// one sweep later.
#pragma once

#include <array>
#include <type_traits>

#include "engine/automaton_state.h"
#include "engine/ring_order.h"
#include "engine/step_check.h"
#include "engine/sweep_tables.h"
#include "kernels/line_runs.h"

namespace ruitvlk {

// The lines of this thread, kept so that their padding is cleared once. Valid from one
// fillLines to the end of that sweep; nothing that a sweep calls may sweep.
line_runs::LiveLines& sweepLinesOfThisThread();

namespace line_sweep_detail {

// The sweep's runs in order as the kernel takes them; runs without cells are left out.
struct SweepRuns {
  static constexpr int kMost = 4 * (kInnermostRing - kOutermostInnerRing + 1);
  std::array<line_runs::Run, kMost> line{};
  int count = 0;
};

inline constexpr SweepRuns kSweepRuns = [] {
  SweepRuns runs;
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      if (run.length == 0) {
        continue;
      }
      runs.line[runs.count] = run.dy == 0 ? line_runs::Run{false, run.y, run.x, run.dx, run.length}
                                          : line_runs::Run{true, run.x, run.y, run.dy, run.length};
      ++runs.count;
    }
  }
  line_runs::planRuns(runs.line.data(), runs.count);
  return runs;
}();

// The browser's kernel takes the late cells' changes to a run's keys from lateKeys, which holds
// the first two cells' only.
static_assert([] {
  for (int i = 0; i < kSweepRuns.count; ++i) {
    for (int j = 0; j < 2; ++j) {
      if (((kSweepRuns.line[i].lateByFour[j] | kSweepRuns.line[i].lateByOne[j]) & ~3ULL) != 0) {
        return false;
      }
    }
  }
  return true;
}());

}  // namespace line_sweep_detail

// Sweeps the grid by lines and returns true, or returns false with the grid as it was where
// the sweep must go cell by cell for the check.
template <class BeforeCell>
[[gnu::noinline]] bool sweepGridByLines(Automaton& state, const SweepTables& tables,
                                        const BeforeCell& beforeCell) {
  auto byLines = [&] {
    line_runs::LiveLines& lines = sweepLinesOfThisThread();
    line_runs::fillLines(state.grid.cells.data(), lines);
    line_runs::sweepRuns(state.grid.cells.data(), lines, tables.runs(),
                         line_sweep_detail::kSweepRuns.line.data(),
                         line_sweep_detail::kSweepRuns.count);
  };
  if constexpr (std::is_same_v<BeforeCell, NoCheck>) {
    byLines();
    return true;
  } else if constexpr (!requires { beforeCell.due(); }) {
    // Always due.
    return false;
  } else {
    if (beforeCell.due()) {
      return false;
    }
    // The grid of the sweep's start, to go back to where the check fell due in the sweep.
    const CellGrid before = state.grid;
    byLines();
    if (beforeCell.due()) {
      state.grid = before;
      return false;
    }
    return true;
  }
}

}  // namespace ruitvlk
