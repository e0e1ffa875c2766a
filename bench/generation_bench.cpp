// One whole generation as the program runs it headless: a sweep with the program's memory,
// then the program's own display pass (panel, grid, the pass handed to the display, key
// poll), with the first build's break checks; beside the same generation built from the plain
// sweep, the whole panel and the plain box-by-box fill. One case per kind of grid: the
// default rule, "e", a resting grid, a quiet rule, and the first generation after a reseed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_setup.h"
#include "engine/random_seeding.h"
#include "engine/ring_sweep.h"
#include "engine/sweep_memory.h"
#include "program/control_panel.h"
#include "program/display_pass.h"
#include "tests/reference/reference_drawing.h"
#include "tests/reference/reference_sweep.h"

namespace ruitvlk::bench {
namespace {

// The program's generation, over a display pass that has already shown the grid once.
class ProgramGeneration {
 public:
  explicit ProgramGeneration(Automaton& state)
      : state_(state), pass_(bench_.console(), bench_.layout(), observer_) {
    pass_.run(state_);
  }
  void run() {
    sweepGrid(state_, memory_, bench_.console().stepCheck());
    pass_.run(state_);
  }
  // The reseed as the cycle does it, up to its first pass.
  void reseed() {
    Console& console = bench_.console();
    console.clearScreen();
    seedGrid(
        state_, [&] { return console.nextRandom(); }, console.stepCheck());
    pass_.run(state_);
  }

 private:
  BenchConsole bench_;
  CycleObserver observer_;
  Automaton& state_;
  DisplayPass pass_;
  SweepMemory memory_;
};

// The pass that a run which shows nothing makes, as the atlas and a catch-up run it: the sweep
// with the program's memory and no break check, then the key poll.
class UnshownPass {
 public:
  explicit UnshownPass(Automaton& state) : state_(state), keys_(bench_.console(), observer_) {}
  void run() {
    sweepGrid(state_, memory_, NoCheck{});
    keys_.run(state_);
  }

 private:
  BenchConsole bench_;
  CycleObserver observer_;
  Automaton& state_;
  KeyPass keys_;
  SweepMemory memory_;
};

// The plain generation: every cell computed, every panel text written, every box filled.
class ReferenceGeneration {
 public:
  explicit ReferenceGeneration(Automaton& state) : state_(state) {}
  void run() {
    Console& console = bench_.console();
    reference::referenceSweep(state_, console.stepCheck());
    drawPanel(console, state_);
    reference::referenceDrawGrid(console.screen(), state_.grid,
                                 [check = console.stepCheck()](int) { check(); });
    console.passComplete();
    benchmark::DoNotOptimize(console.pollKey());
  }
  void reseed() {
    Console& console = bench_.console();
    console.clearScreen();
    seedGrid(
        state_, [&] { return console.nextRandom(); }, console.stepCheck());
    drawPanel(console, state_);
    reference::referenceDrawGrid(console.screen(), state_.grid, [](int) {});
  }

 private:
  BenchConsole bench_;
  Automaton& state_;
};

// Entry 2 switched Off from the start table, swept until the grid no longer changes.
Automaton restingAutomaton() {
  Automaton state = realisticAutomaton('a');
  state.table[2] = 0.0f;
  for (CellGrid before; before != state.grid;) {
    before = state.grid;
    sweepGrid(state);
  }
  return state;
}

template <class Generation>
void generations(benchmark::State& st, Automaton state) {
  Generation generation(state);
  for (auto _ : st) {
    generation.run();
  }
  st.SetItemsProcessed(st.iterations());
}

// Each generation follows a reseed, which is not timed.
template <class Generation>
void firstAfterReseed(benchmark::State& st) {
  Automaton state = realisticAutomaton('a');
  Generation generation(state);
  for (auto _ : st) {
    generation.reseed();
    const auto start = std::chrono::steady_clock::now();
    generation.run();
    st.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  st.SetItemsProcessed(st.iterations());
}

void generation(benchmark::State& st) {
  generations<ProgramGeneration>(st, realisticAutomaton('a'));
}
void referenceGeneration(benchmark::State& st) {
  generations<ReferenceGeneration>(st, realisticAutomaton('a'));
}

void unshownPass(benchmark::State& st) {
  generations<UnshownPass>(st, realisticAutomaton('a'));
}

BENCHMARK(generation)->Unit(benchmark::kMicrosecond);
BENCHMARK(unshownPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceGeneration)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstAfterReseed<ProgramGeneration>)
    ->Name("generationAfterReseed")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(firstAfterReseed<ReferenceGeneration>)
    ->Name("referenceGenerationAfterReseed")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// generation/e, /resting, /z, /r and their references.
const bool kRegistered = [] {
  struct Case {
    const char* name;
    Automaton (*state)();
  };
  const Case cases[] = {
      {"e", [] { return realisticAutomaton('e'); }},
      {"resting", restingAutomaton},
      {"z", [] { return realisticAutomaton('z'); }},
      {"r", [] { return realisticAutomaton('r'); }},
  };
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(
        (std::string("generation/") + c.name).c_str(),
        [c](benchmark::State& st) { generations<ProgramGeneration>(st, c.state()); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        (std::string("referenceGeneration/") + c.name).c_str(),
        [c](benchmark::State& st) { generations<ReferenceGeneration>(st, c.state()); })
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace ruitvlk::bench
