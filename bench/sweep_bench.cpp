// The sweep alone, for every case letter, beside the plain per-cell rule.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "engine/ring_sweep.h"
#include "tests/reference/reference_sweep.h"

namespace ruitvlk::bench {
namespace {

char caseOf(const benchmark::State& st) {
  return kCaseLetters[static_cast<std::size_t>(st.range(0))];
}

void caseLabel(benchmark::State& st) {
  st.SetLabel(std::string("geval ") + caseOf(st));
}

// With the first build's break check before every cell, as the program sweeps.
void BM_Sweep(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  AutomatonState state = realisticState(caseOf(st));
  for (auto _ : st) {
    runSweep(state, console.stepCheck());
    benchmark::ClobberMemory();
  }
  caseLabel(st);
}

void BM_ReferenceSweep(benchmark::State& st) {
  BenchConsole bench;
  Console& console = bench.console();
  AutomatonState state = realisticState(caseOf(st));
  for (auto _ : st) {
    reference::referenceSweep(state, [&] { console.checkBreakAtStep(); });
    benchmark::ClobberMemory();
  }
  caseLabel(st);
}

BENCHMARK(BM_Sweep)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceSweep)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruitvlk::bench
