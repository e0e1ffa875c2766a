// The two drawing steps of a display pass, beside the plain box-by-box fill.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "tests/reference/reference_drawing.h"
#include "ui/control_panel.h"
#include "ui/grid_drawing.h"

namespace ruitvlk::bench {
namespace {

void BM_DrawGrid(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const AutomatonState state = realisticState('a');
  for (auto _ : st) {
    drawGrid(console, bench.layout(), state.grid, console.stepCheck());
    benchmark::ClobberMemory();
  }
}

void BM_ReferenceDrawGrid(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const AutomatonState state = realisticState('a');
  for (auto _ : st) {
    reference::referenceDrawGrid(console.screen(), state.grid,
                                 [&](int) { console.checkBreakAtStep(); });
    benchmark::ClobberMemory();
  }
}

void BM_DrawPanel(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  const AutomatonState state = realisticState('a');
  for (auto _ : st) {
    drawPanel(console, state);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_DrawGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceDrawGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruitvlk::bench
