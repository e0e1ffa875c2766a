// ruitvlk-window-bench: runs the first build's program cycle for a few seconds in the real
// window and as long headless, the two taking turns, and prints how many display passes a
// second each managed, how often the window presented, and what share of the cycle's time
// went into presenting and into looking at the window's events.
#include <pthread.h>
#include <sched.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "builds/build_parts.h"
#include "console/console.h"
#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "runs/headless_console.h"
#include "window/sdl/sdl_display.h"
#include "window/signals.h"
#include "window/time_tally.h"
#include "window/window_key_queue.h"

namespace ruitvlk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultSeconds = 5;
// Both runs start from the same seed (noon), so that they do the same work.
constexpr std::int64_t kNoon = 12LL * 3600 * 1'000'000;
// The window's cycle and the headless one take turns in slices this long, so that a machine
// whose speed drifts (other work, a changing clock rate) slows both alike.
constexpr auto kSlice = std::chrono::milliseconds(500);

constexpr char kUsage[] =
    "Usage: ruitvlk-window-bench [SECONDS]\n"
    "Runs the program cycle for SECONDS (default 5) in a window and as long headless, taking\n"
    "turns every half second, and prints the display passes per second of both, the presents\n"
    "per second and the share of the cycle's time that presenting and the window's events\n"
    "took. Needs a display; under Xvfb:\n"
    "  xvfb-run -a build/ruitvlk-window-bench\n";

struct Measured {
  Clock::duration time{};
  long passes = 0;

  double seconds() const { return std::chrono::duration<double>(time).count(); }
  double passesPerSecond() const { return static_cast<double>(passes) / seconds(); }
};

// Counts a run's passes from the end of its first one, so that start-up and the window's
// first showing are not measured, in slices of kSlice. Between two slices it calls `between`,
// whose time is not counted; it ends the run once `length` has been counted.
class SlicedRun final : public CycleObserver {
 public:
  SlicedRun(Console& console, Clock::duration length, std::function<void()> between = {})
      : console_(console), length_(length), between_(std::move(between)) {}

  void afterPass(long pass) override {
    const Clock::time_point now = Clock::now();
    if (pass > 1) {
      if (now - sliceStart_ < kSlice) {
        return;
      }
      measured_.time += now - sliceStart_;
      measured_.passes += pass - slicePass_;
      if (measured_.time >= length_) {
        console_.endProgram(EndReason::Script);
      }
      if (between_) {
        between_();
      }
    }
    sliceStart_ = Clock::now();
    slicePass_ = pass;
  }

  const Measured& measured() const { return measured_; }

 private:
  Console& console_;
  Clock::duration length_;
  std::function<void()> between_;
  Clock::time_point sliceStart_{};
  long slicePass_ = 0;
  Measured measured_;
};

void run(Console& console, CycleObserver& observer) {
  Automaton state;
  try {
    runProgram(console, state, observer);
  } catch (const ProgramEnd&) {
  }
}

std::int64_t noon() {
  return kNoon;
}

std::optional<double> parseSeconds(const char* text) {
  double seconds = 0;
  const char* end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, seconds);
  if (error != std::errc() || last != end || !(seconds > 0 && seconds <= 3600)) {
    return std::nullopt;
  }
  return seconds;
}

double share(Clock::duration part, double seconds) {
  return 100 * std::chrono::duration<double>(part).count() / seconds;
}

double milliseconds(const TimeTally& tally) {
  return tally.count == 0 ? 0
                          : std::chrono::duration<double, std::milli>(tally.time).count() /
                                static_cast<double>(tally.count);
}

// The window's key queue as the cycle sees it, with the time of each look.
class TimedKeys final : public KeySource {
 public:
  explicit TimedKeys(KeySource& keys) : keys_(keys) {}
  std::optional<KeyEvent> nextEvent() override {
    const Clock::time_point start = Clock::now();
    std::optional<KeyEvent> event = keys_.nextEvent();
    looks_.add(Clock::now() - start);
    return event;
  }
  std::optional<KeyEvent> waitEvent() override { return keys_.waitEvent(); }
  const TimeTally& looks() const { return looks_; }

 private:
  KeySource& keys_;
  TimeTally looks_;
};

// Threads that this one starts from now on keep to the same processor.
void keepToThisProcessor() {
  cpu_set_t processors;
  CPU_ZERO(&processors);
  CPU_SET(sched_getcpu(), &processors);
  pthread_setaffinity_np(pthread_self(), sizeof processors, &processors);
}

// Lets the window's cycle and the headless one take turns, each on its own thread: one runs
// while the other waits, and each goes on where it stopped.
class Turns {
 public:
  enum class Side { Window, Headless };

  // Gives the turn to the other side and waits until it comes back or the benchmark is over.
  void handOver(Side side) {
    std::unique_lock lock(mutex_);
    turn_ = side == Side::Window ? Side::Headless : Side::Window;
    changed_.notify_all();
    changed_.wait(lock, [&] { return turn_ == side || over_; });
  }
  void waitForTurn(Side side) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return turn_ == side || over_; });
  }
  void end() {
    const std::lock_guard lock(mutex_);
    over_ = true;
    changed_.notify_all();
  }
  bool over() const {
    const std::lock_guard lock(mutex_);
    return over_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Side turn_ = Side::Window;
  bool over_ = false;
};

// The headless cycle, in the turns that the window's cycle leaves it, until the benchmark is
// over. Returns what its slices measured.
Measured runHeadless(Turns& turns) {
  HeadlessConsole headless({1, {noon, {}}});
  Console& console = headless.console();
  SlicedRun slices(console, Clock::duration::max(), [&] {
    turns.handOver(Turns::Side::Headless);
    if (turns.over()) {
      console.endProgram(EndReason::Script);
    }
  });
  turns.waitForTurn(Turns::Side::Headless);
  if (!turns.over()) {
    run(console, slices);
  }
  return slices.measured();
}

int benchmark(Clock::duration length) {
  std::string error;
  const std::unique_ptr<SdlDisplay> display = SdlDisplay::open("ruitvlk-window-bench", error);
  if (!display) {
    std::fprintf(stderr, "ruitvlk-window-bench: %s\n", error.c_str());
    return 1;
  }
  BreakRequest breakRequest;
  QuitRequest quitRequest;
  WindowKeyQueue windowKeys(breakRequest);
  TimedKeys keys(windowKeys);
  const BuildParts build = makeBuild(1, {noon, {}});
  Console console(build.consoleParts(*display, keys, breakRequest, true));
  Turns turns;
  Measured headless;
  SlicedRun window(console, length, [&] { turns.handOver(Turns::Side::Window); });
  display->runCycle(windowKeys, quitRequest, [&] {
    // Both cycles run on the processor that the window's cycle starts on, so that they run
    // equally fast; the window's thread is free to run elsewhere.
    keepToThisProcessor();
    std::thread headlessThread([&] { headless = runHeadless(turns); });
    run(console, window);
    turns.end();
    headlessThread.join();
  });
  if (window.measured().time < length) {
    std::fprintf(stderr, "ruitvlk-window-bench: the window was closed before the end\n");
    return 1;
  }

  // The window does nothing while the headless cycle runs, so its totals are those of its own
  // slices (and of its first pass, a trifle).
  const double seconds = window.measured().seconds();
  const TimeTally handoffs = display->handoffs();
  const TimeTally presents = display->presents();
  const TimeTally looks = keys.looks();
  const double handoffShare = share(handoffs.time, seconds);
  const double eventShare = share(looks.time, seconds);
  std::printf("window:   %.0f passes/s\n", window.measured().passesPerSecond());
  std::printf("headless: %.0f passes/s\n", headless.passesPerSecond());
  std::printf("ratio:    %.3f\n", window.measured().passesPerSecond() / headless.passesPerSecond());
  std::printf("presents: %.1f per second, %.3f ms each on the window's thread\n",
              static_cast<double>(presents.count) / seconds, milliseconds(presents));
  std::printf("handoffs: %.1f per second, %.4f ms each on the cycle's thread\n",
              static_cast<double>(handoffs.count) / seconds, milliseconds(handoffs));
  std::printf("events:   %.0f looks per second, %.0f ns each on the cycle's thread\n",
              static_cast<double>(looks.count) / seconds, 1e6 * milliseconds(looks));
  std::printf("share:    %.2f %% handing off + %.2f %% events = %.2f %% of the cycle's time\n",
              handoffShare, eventShare, handoffShare + eventShare);
  return 0;
}

}  // namespace
}  // namespace ruitvlk

int main(int argc, char** argv) {
  double seconds = ruitvlk::kDefaultSeconds;
  if (argc > 2 ||
      (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
    std::fputs(ruitvlk::kUsage, argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  if (argc == 2) {
    const std::optional<double> parsed = ruitvlk::parseSeconds(argv[1]);
    if (!parsed) {
      std::fprintf(stderr, "ruitvlk-window-bench: '%s' is not a number of seconds (0 to 3600)\n",
                   argv[1]);
      return 2;
    }
    seconds = *parsed;
  }
  return ruitvlk::benchmark(
      std::chrono::duration_cast<ruitvlk::Clock::duration>(std::chrono::duration<double>(seconds)));
}
