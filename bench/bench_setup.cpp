#include "bench/bench_setup.h"

#include "builds/break_policies.h"
#include "engine/random_seeding.h"
#include "engine/ring_sweep.h"

namespace ruitvlk::bench {
namespace {

constexpr std::int64_t kNoon = 12LL * 3600 * 1000 * 1000;
constexpr int kWarmUpSweeps = 300;

}  // namespace

BenchConsole::BenchConsole()
    : random_([] { return kNoon; }),
      console_(std::make_unique<Console>(ConsoleParts{display_, keys_, random_, breakRequest_,
                                                      kFirstBuildBreakPolicy,
                                                      /*redirected=*/true})) {
  console_->seedFromClock();
  console_->setGraphicsMode();
  layout_ = setGridWindow(*console_);
}

AutomatonState realisticState(char geval) {
  FirstBuildRandom random([] { return kNoon; });
  random.seedFromClock();
  AutomatonState state;
  setStartValues(state, 0.3f);
  state.geval = geval;
  seedGrid(
      state, [&] { return random.nextRandom(); }, [] {});
  for (int i = 0; i < kWarmUpSweeps; ++i) {
    runSweep(state);
  }
  return state;
}

}  // namespace ruitvlk::bench
