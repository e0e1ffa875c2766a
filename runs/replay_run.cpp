/*
 * Drives the program's cycle over a headless console and ends it by exception. runReplay() sets up
 * the keys, console and result, restores a resume point if there is one, and passes an observer to
 * runToEnd(). The cycle works directly on the result's state, while the observer counts passes,
 * offers resume points, makes keys due and throws ProgramEnd, which runToEnd() catches.
 */
#include "runs/replay_run.h"

#include <chrono>
#include <memory>

#include "builds/clock.h"
#include "program/program_cycle.h"
#include "runs/headless_console.h"
#include "runs/replay_keys.h"

namespace ruitvlk::replay {
namespace {

// Holds references only; what they refer to must outlive the run.
class ReplayObserver final : public CycleObserver {
 public:
  ReplayObserver(const ReplayOptions& options, ReplayKeySource& keys, BreakRequest& breakRequest,
                 Console& console, RandomSource& random, const RunExtras& extras,
                 ReplayResult& result)
      : options_(options),
        keys_(keys),
        breakRequest_(breakRequest),
        console_(console),
        random_(random),
        extras_(extras),
        result_(result) {}

  void beforeKeyPoll(long pass) override {
    result_.passes = pass;
    // A request pending at the resumed key poll comes back only now, after the pass is drawn
    // again, where the first run had it.
    if (extras_.from != nullptr && extras_.from->at.pass == pass && extras_.from->breakPending) {
      breakRequest_.set();
    }
    if (extras_.watcher) {
      extras_.watcher(pass, result_.state, console_.screen().framebuffer());
    }
    // Asked first because making a point copies the whole state. The cycle has not yet taken a key
    // at this poll, so the point counts only earlier ones.
    if (extras_.taker != nullptr && extras_.taker->wants(pass)) {
      extras_.taker->take(pointOf(pass));
    }
    keys_.passReachesKeyPoll(pass);
  }
  void afterPass(long pass) override {
    // An unset interruptAfterPass equals no pass.
    if (options_.interruptAfterPass == pass) {
      breakRequest_.set();
    }
    // Comes before the pass limit, so that a stop during the last pass is still marked as stopped.
    if (extras_.stop != nullptr && extras_.stop->load(std::memory_order_relaxed)) {
      result_.stopped = true;
      throw ProgramEnd{EndReason::Script};
    }
    if (pass >= options_.passes) {
      throw ProgramEnd{EndReason::Script};
    }
  }
  void afterSweep(long sweeps) override { result_.sweeps = sweeps; }

 private:
  ResumePoint pointOf(long pass) const {
    return pointOfRun({pass, result_.sweeps}, console_, result_.state, random_,
                      breakRequest_.pending(), keys_.taken());
  }

  const ReplayOptions& options_;
  ReplayKeySource& keys_;
  BreakRequest& breakRequest_;
  const Console& console_;
  const RandomSource& random_;
  const RunExtras& extras_;
  ReplayResult& result_;
};

}  // namespace

ResumePoint pointOfRun(KeyPollPoint at, const Console& console, const Automaton& state,
                       const RandomSource& random, bool breakPending, std::size_t keysTaken) {
  const auto& queued = console.keyboardQueue().keys();
  return {at,           state,    random.generatorState(), {queued.begin(), queued.end()},
          breakPending, keysTaken};
}

void restorePoint(const ResumePoint& point, Console& console, Automaton& state,
                  RandomSource& random) {
  state = point.state;
  random.setGeneratorState(point.random);
  // Cleared first, or keys already queued would come on top of the point's own.
  console.keyboardQueue().clear();
  for (const KeyValue& key : point.queued) {
    console.keyboardQueue().push(key);
  }
}

ReplayResult runReplay(const ReplayOptions& options, const RunExtras& extras) {
  const std::int64_t clock = options.clockMicroseconds.value_or(localMicrosecondsSinceMidnight());
  const ResumePoint* from = extras.from;
  // Declared before `keys`, which reads from this log until the function returns.
  std::unique_ptr<KeyLog> script;
  if (extras.keys == nullptr) {
    script = logInTakingOrder(options.keys);
  }
  // With 5 keys taken, the source starts at the sixth event.
  ReplayKeySource keys(extras.keys != nullptr ? *extras.keys : *script,
                       from != nullptr ? from->keysTaken : 0);
  HeadlessConsole headless({options.build, fixedTimeOfDay(clock, options.ticks), options.redirected,
                            extras.display, &keys});
  Console& console = headless.console();
  // A break after pass 0 comes before any pass has ended, too early for afterPass(). A resumed run
  // has its pending break in the point instead.
  if (from == nullptr && options.interruptAfterPass == 0) {
    headless.breakRequest().set();
  }

  ReplayResult result;
  if (from != nullptr) {
    restorePoint(*from, console, result.state, headless.random());
    // The observer sets the count only when a sweep ends, and a point taken before that needs it
    // already.
    result.sweeps = from->at.sweeps;
  }
  ReplayObserver observer(options, keys, headless.breakRequest(), console, headless.random(),
                          extras, result);
  runToEnd(console, observer, extras.showing, result, from);
  return result;
}

void runToEnd(Console& console, CycleObserver& observer, Showing showing, ReplayResult& result,
              const ResumePoint* from) {
  const auto start = std::chrono::steady_clock::now();
  try {
    // Either call may throw ProgramEnd, so both share the try. If the resumed part returns, the
    // program goes on with the same state.
    if (from != nullptr) {
      resumeProgram(console, result.state, observer, from->at, showing);
    }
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
