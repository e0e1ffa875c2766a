#include "runs/replay_run.h"

#include <chrono>

#include "builds/break_policies.h"
#include "builds/clock.h"
#include "builds/first_build_random.h"
#include "builds/second_build_random.h"
#include "console/headless_backend.h"
#include "program/program_cycle.h"
#include "runs/replay_keys.h"

namespace ruitvlk::replay {
namespace {

class ReplayObserver final : public CycleObserver {
 public:
  ReplayObserver(const ReplayOptions& options, ReplayKeySource& keys, BreakRequest& breakRequest,
                 const Screen& screen, const RunExtras& extras, ReplayResult& result)
      : options_(options),
        keys_(keys),
        breakRequest_(breakRequest),
        screen_(screen),
        watcher_(extras.watcher),
        stop_(extras.stop),
        result_(result) {}

  void beforeKeyPoll(long pass) override {
    result_.passes = pass;
    if (watcher_) {
      watcher_(pass, result_.state, screen_.framebuffer());
    }
    keys_.passReachesKeyPoll(pass);
  }
  void afterPass(long pass) override {
    if (options_.interruptAfterPass == pass) {
      breakRequest_.set();
    }
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
      result_.stopped = true;
      throw ProgramEnd{EndReason::Script};
    }
    if (pass >= options_.passes) {
      throw ProgramEnd{EndReason::Script};
    }
  }
  void afterSweep(long sweeps) override { result_.sweeps = sweeps; }

 private:
  const ReplayOptions& options_;
  ReplayKeySource& keys_;
  BreakRequest& breakRequest_;
  const Screen& screen_;
  const KeyPollWatcher& watcher_;
  const std::atomic<bool>* stop_;
  ReplayResult& result_;
};

}  // namespace

ReplayResult runReplay(const ReplayOptions& options, const RunExtras& extras) {
  const std::int64_t clock = options.clockMicroseconds.value_or(localMicrosecondsSinceMidnight());
  const std::uint32_t ticks = options.ticks.value_or(ticksSinceMidnight(clock));
  FirstBuildRandom firstRandom([clock] { return clock; });
  SecondBuildRandom secondRandom([ticks] { return ticks; });
  const bool first = options.build == 1;

  HeadlessDisplay headless;
  DisplayBackend& display = extras.display != nullptr ? *extras.display : headless;
  ReplayKeySource keys(options.keys);
  BreakRequest breakRequest;
  Console console({display, keys, first ? static_cast<RandomSource&>(firstRandom) : secondRandom,
                   breakRequest, first ? kFirstBuildBreakPolicy : kSecondBuildBreakPolicy,
                   options.redirected});
  if (options.interruptAfterPass == 0) {
    breakRequest.set();
  }

  ReplayResult result;
  ReplayObserver observer(options, keys, breakRequest, console.screen(), extras, result);
  runToEnd(console, observer, extras.showing, result);
  return result;
}

void runToEnd(Console& console, CycleObserver& observer, Showing showing, ReplayResult& result) {
  const auto start = std::chrono::steady_clock::now();
  try {
    runProgram(console, result.state, observer, showing);
  } catch (const ProgramEnd& end) {
    result.end = end.reason;
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (showing == Showing::Screen) {
    result.screen = console.screen().framebuffer();
  }
}

}  // namespace ruitvlk::replay
