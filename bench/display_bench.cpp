// The two drawing steps of a display pass, beside the plain box-by-box fill, and the panel when
// it finds nothing changed.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "engine/ring_sweep.h"
#include "program/control_panel.h"
#include "program/grid_on_screen.h"
#include "program/grid_scanlines.h"
#include "tests/reference/reference_drawing.h"

namespace ruitvlk::bench {
namespace {

// The program's drawing of one generation after another, each over the last: the two grids of
// two successive sweeps of `geval`, in turns. Under the default rule about 3,700 boxes change,
// so the area is painted line by line; under "r" some 60, whose parts alone are painted.
void gridDrawing(benchmark::State& st, char geval) {
  BenchConsole bench;
  Console& console = bench.console();
  Automaton state = realisticAutomaton(geval);
  const CellGrid before = state.grid;
  sweepGrid(state);
  const CellGrid* grids[] = {&before, &state.grid};
  GridOnScreen shown(console.screen(), bench.layout());
  int turn = 0;
  for (auto _ : st) {
    shown.draw(console, *grids[turn], console.stepCheck());
    turn ^= 1;
    benchmark::ClobberMemory();
  }
}

void referenceGridDrawing(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const Automaton state = realisticAutomaton('a');
  for (auto _ : st) {
    reference::referenceDrawGrid(console.screen(), state.grid,
                                 [check = console.stepCheck()](int) { check(); });
    benchmark::ClobberMemory();
  }
}

// The grid area painted line by line from the cells' colours, without the checks.
void gridLines(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const Automaton state = realisticAutomaton('a');
  GridScanlines lines(bench.layout());
  CellColours colours;
  for (auto _ : st) {
    takeCellColours(state.grid, colours);
    lines.paint(console.screen().framebuffer().pixels.data(), colours);
    benchmark::ClobberMemory();
  }
}

void panel(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const Automaton state = realisticAutomaton('a');
  for (auto _ : st) {
    drawPanel(console, state);
    benchmark::ClobberMemory();
  }
}

// The panel again over itself with nothing changed, as most passes find it: only the checks
// and the comparisons.
void panelUnchanged(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const Automaton state = realisticAutomaton('a');
  PanelOnScreen shown(console.screen());
  drawPanel(console, state, shown);
  for (auto _ : st) {
    drawPanel(console, state, shown);
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(gridDrawing, a, 'a')->Name("gridDrawing")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gridDrawing, r, 'r')->Name("gridDrawing/r")->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceGridDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(gridLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(panel)->Unit(benchmark::kMicrosecond);
BENCHMARK(panelUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruitvlk::bench
