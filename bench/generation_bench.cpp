// One whole generation as the program runs it headless: the sweep, then a display pass
// (panel, grid, key poll), with the first build's break checks; beside the same generation
// built from the plain sweep and the plain box-by-box fill.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "engine/ring_sweep.h"
#include "tests/reference/reference_drawing.h"
#include "tests/reference/reference_sweep.h"
#include "ui/control_panel.h"
#include "ui/grid_drawing.h"

namespace ruitvlk::bench {
namespace {

void generation(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  AutomatonState state = realisticState('a');
  for (auto _ : st) {
    runSweep(state, console.stepCheck());
    drawPanel(console, state);
    drawGrid(console, bench.layout(), state.grid, console.stepCheck());
    console.passComplete();
    benchmark::DoNotOptimize(console.pollKey());
  }
  st.SetItemsProcessed(st.iterations());
}

void referenceGeneration(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  AutomatonState state = realisticState('a');
  for (auto _ : st) {
    reference::referenceSweep(state, console.stepCheck());
    drawPanel(console, state);
    reference::referenceDrawGrid(console.screen(), state.grid,
                                 [check = console.stepCheck()](int) { check(); });
    console.passComplete();
    benchmark::DoNotOptimize(console.pollKey());
  }
  st.SetItemsProcessed(st.iterations());
}

BENCHMARK(generation)->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceGeneration)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruitvlk::bench
