/*
 * Plays a key script against the program under a fixed clock and gathers the outcome in a
 * ReplayResult. The program's cycle loops without end, so a run is left by a ProgramEnd exception,
 * which the observer throws after the last pass and runToEnd catches. State and counts are written
 * into the result while the run goes, so they survive the throw.
 */
#include "tools/replay/replay_run.h"

#include <chrono>

#include "builds/break_policies.h"
#include "builds/clock.h"
#include "builds/first_build_random.h"
#include "builds/second_build_random.h"
#include "console/headless_backend.h"
#include "tools/replay/replay_keys.h"
#include "ui/program_cycle.h"

namespace ruitvlk::replay {
namespace {

class ReplayObserver final : public CycleObserver {
 public:
  ReplayObserver(ReplayKeySource& keys, long lastPass, ReplayResult& result)
      : keys_(keys), lastPass_(lastPass), result_(result) {}

  void beforeKeyPoll(long pass) override {
    result_.passes = pass;
    keys_.typeKeysOfPass(pass);
  }
  void afterPass(long pass) override {
    // The pass's key has been handled by now, so its effect is in the state, but a restart it
    // asked for is not carried out. With a limit of 1 the run ends after the first drawing, before
    // any sweep.
    if (pass >= lastPass_) {
      throw ProgramEnd{EndReason::Script};
    }
  }
  void afterSweep(long sweeps) override { result_.sweeps = sweeps; }

 private:
  ReplayKeySource& keys_;
  long lastPass_;
  ReplayResult& result_;
};

}  // namespace

ReplayResult runReplay(const ReplayOptions& options) {
  HeadlessDisplay display;
  return runReplay(options, display);
}

ReplayResult runReplay(const ReplayOptions& options, DisplayBackend& display) {
  const std::int64_t clock = options.clockMicroseconds.value_or(localMicrosecondsSinceMidnight());
  // Ticks follow from the clock unless given. Both sources get captured values, so a later read
  // during the run sees the same time.
  const std::uint32_t ticks = options.ticks.value_or(ticksSinceMidnight(clock));
  FirstBuildRandom firstRandom([clock] { return clock; });
  SecondBuildRandom secondRandom([ticks] { return ticks; });
  const bool first = options.build == 1;

  ReplayKeySource keys(options.keys);
  BreakRequest breakRequest;
  // The replay counts as redirected: the first build's break writes no prompt.
  Console console({display, keys, first ? static_cast<RandomSource&>(firstRandom) : secondRandom,
                   breakRequest, first ? kFirstBuildBreakPolicy : kSecondBuildBreakPolicy,
                   /*redirected=*/true});

  ReplayResult result;
  ReplayObserver observer(keys, options.passes, result);
  runToEnd(console, observer, result);
  return result;
}

void runToEnd(Console& console, CycleObserver& observer, ReplayResult& result) {
  const auto start = std::chrono::steady_clock::now();
  try {
    runProgram(console, result.state, observer);
  } catch (const ProgramEnd& end) {
    result.end = end.reason;
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.screen = console.screen().framebuffer();
}

}  // namespace ruitvlk::replay
