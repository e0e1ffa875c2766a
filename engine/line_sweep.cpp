#include "engine/line_sweep.h"

namespace ruitvlk {

line_runs::LiveLines& sweepLinesOfThisThread() {
  thread_local line_runs::LiveLines lines;
  return lines;
}

namespace {

template <class Visit>
void forEachCell(const RingRun& run, Visit visit) {
  for (int i = 0; i < run.length; ++i) {
    visit(run.x + i * run.dx, run.y + i * run.dy);
  }
}

}  // namespace

void refreshLines(line_runs::LiveLines& lines, const CellGrid& grid, const RingRun& run) {
  forEachCell(run, [&](int x, int y) {
    const bool live = grid.at(x, y) > 0;
    lines.row(y)[x] = live ? 1 : 0;
    lines.column(x)[y] = live ? 1 : 0;
  });
}

void restoreRun(CellGrid& grid, const CellGrid& before, const RingRun& run) {
  forEachCell(run, [&](int x, int y) { grid.at(x, y) = before.at(x, y); });
}

}  // namespace ruitvlk
