/*
 * Builds the benchmarks' starting state from one constant time of day, so that repeated runs
 * measure the same grid.
 */
#include "bench/bench_setup.h"

#include "builds/first_build_random.h"
#include "engine/random_seeding.h"
#include "engine/ring_sweep.h"

namespace ruitvlk::bench {
namespace {

// The LL keeps the product, 43,200,000,000, from overflowing int.
constexpr std::int64_t kNoon = 12LL * 3600 * 1000 * 1000;
constexpr int kWarmUpSweeps = 300;

}  // namespace

BenchConsole::BenchConsole()
    : headless_(
          std::make_unique<HeadlessConsole>(HeadlessConsole::Setup{1, fixedTimeOfDay(kNoon)})) {
  console().seedFromClock();
  console().setGraphicsMode();
  layout_ = setGridWindow(console());
}

Automaton realisticAutomaton(char geval) {
  // A generator of its own, apart from any console's, so the grid depends on `geval` alone.
  FirstBuildRandom random([] { return kNoon; });
  random.seedFromClock();
  Automaton state;
  setStartValues(state, 0.3f);
  state.geval = geval;
  seedGrid(
      state, [&] { return random.nextRandom(); }, [] {});
  for (int i = 0; i < kWarmUpSweeps; ++i) {
    sweepGrid(state);
  }
  return state;
}

}  // namespace ruitvlk::bench
