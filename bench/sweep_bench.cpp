// The sweep alone, for every geval letter, beside the plain per-cell rule.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_setup.h"
#include "engine/ring_sweep.h"
#include "tests/reference/reference_sweep.h"

namespace ruitvlk::bench {
namespace {

// With the first build's break check before every cell, as the program sweeps.
void sweep(benchmark::State& st, char geval) {
  BenchConsole bench;
  Console& console = bench.console();
  Automaton state = realisticAutomaton(geval);
  for (auto _ : st) {
    sweepGrid(state, console.stepCheck());
    benchmark::ClobberMemory();
  }
}

void referenceSweep(benchmark::State& st, char geval) {
  BenchConsole bench;
  Console& console = bench.console();
  Automaton state = realisticAutomaton(geval);
  for (auto _ : st) {
    reference::referenceSweep(state, console.stepCheck());
    benchmark::ClobberMemory();
  }
}

// sweep/a .. sweep/i and referenceSweep/a .. referenceSweep/i, in the order of the letters.
const bool kRegistered = [] {
  for (const char geval : kGevals) {
    benchmark::RegisterBenchmark((std::string("sweep/") + geval).c_str(), sweep, geval)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const char geval : kGevals) {
    benchmark::RegisterBenchmark((std::string("referenceSweep/") + geval).c_str(), referenceSweep,
                                 geval)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace ruitvlk::bench
