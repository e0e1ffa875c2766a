// The two drawing steps of a display pass, beside the plain box-by-box fill.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "tests/reference/reference_drawing.h"
#include "ui/control_panel.h"
#include "ui/grid_drawing.h"

namespace ruitvlk::bench {
namespace {

void gridDrawing(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const AutomatonState state = realisticState('a');
  for (auto _ : st) {
    drawGrid(console, bench.layout(), state.grid, [check = console.stepCheck()](int) { check(); });
    benchmark::ClobberMemory();
  }
}

void referenceGridDrawing(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const AutomatonState state = realisticState('a');
  for (auto _ : st) {
    reference::referenceDrawGrid(console.screen(), state.grid,
                                 [check = console.stepCheck()](int) { check(); });
    benchmark::ClobberMemory();
  }
}

void panel(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const AutomatonState state = realisticState('a');
  for (auto _ : st) {
    drawPanel(console, state);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(gridDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceGridDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(panel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruitvlk::bench
