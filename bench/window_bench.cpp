// ruitvlk-window-bench: runs the first build's program cycle for a few seconds in the real
// window, then the same cycle headless, and prints how many display passes a second each
// managed, how often the window presented, and what share of the cycle's time went into
// presenting and into looking at the window's events.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/first_build_random.h"
#include "console/headless_backend.h"
#include "console/sdl_display.h"
#include "console/sdl_keys.h"
#include "console/signals.h"
#include "engine/automaton_state.h"
#include "ui/program_cycle.h"

namespace ruitvlk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultSeconds = 5;
// Both runs start from the same seed (noon), so that they do the same work.
constexpr std::int64_t kNoon = 12LL * 3600 * 1'000'000;

constexpr char kUsage[] =
    "Usage: ruitvlk-window-bench [SECONDS]\n"
    "Runs the program cycle for SECONDS (default 5) in a window, then as long headless, and\n"
    "prints the display passes per second of both, the presents per second and the share of\n"
    "the cycle's time that presenting and the window's events took. Needs a display;\n"
    "under Xvfb:\n"
    "  xvfb-run -a build/ruitvlk-window-bench\n";

// What the window had done up to one moment.
struct WindowWork {
  TimeTally handoffs;  // on the cycle's thread
  TimeTally presents;  // on the presenter's thread
  TimeTally pumps;     // on the cycle's thread

  friend WindowWork operator-(const WindowWork& end, const WindowWork& start) {
    return {minus(end.handoffs, start.handoffs), minus(end.presents, start.presents),
            minus(end.pumps, start.pumps)};
  }
  static TimeTally minus(const TimeTally& end, const TimeTally& start) {
    return {end.count - start.count, end.time - start.time};
  }
};

// Counts display passes from the end of the first one and ends the run once `length` has
// passed since then: start-up and the window's first showing are not measured.
class TimedRun final : public CycleObserver {
 public:
  TimedRun(Console& console, Clock::duration length, const SdlDisplay* display,
           const SdlKeySource* keys)
      : console_(console), length_(length), display_(display), keys_(keys) {}

  void afterPass(long pass) override {
    const Clock::time_point now = Clock::now();
    if (pass == 1) {
      start_ = now;
      startWork_ = windowWork();
      return;
    }
    if (now - start_ >= length_) {
      passes_ = pass - 1;
      elapsed_ = now - start_;
      endWork_ = windowWork();
      console_.endProgram(EndReason::Script);
    }
  }

  bool finished() const { return passes_ > 0; }
  double seconds() const { return std::chrono::duration<double>(elapsed_).count(); }
  double passesPerSecond() const { return static_cast<double>(passes_) / seconds(); }
  // The window's work during the measured time.
  WindowWork measuredWork() const { return endWork_ - startWork_; }

 private:
  WindowWork windowWork() const {
    WindowWork work;
    if (display_ != nullptr) {
      work.handoffs = display_->handoffs();
      work.presents = display_->presents();
    }
    if (keys_ != nullptr) {
      work.pumps = keys_->pumps();
    }
    return work;
  }

  Console& console_;
  Clock::duration length_;
  const SdlDisplay* display_;
  const SdlKeySource* keys_;
  Clock::time_point start_{};
  Clock::duration elapsed_{};
  long passes_ = 0;
  WindowWork startWork_;
  WindowWork endWork_;
};

void run(Console& console, TimedRun& timedRun) {
  AutomatonState state;
  try {
    runProgram(console, state, timedRun);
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
  return tally.count == 0
             ? 0
             : std::chrono::duration<double, std::milli>(tally.time).count() / tally.count;
}

int benchmark(Clock::duration length) {
  std::string error;
  const std::unique_ptr<SdlDisplay> display = SdlDisplay::open(error);
  if (!display) {
    std::fprintf(stderr, "ruitvlk-window-bench: %s\n", error.c_str());
    return 1;
  }
  BreakRequest breakRequest;
  QuitRequest quitRequest;
  FirstBuildRandom windowRandom(noon);
  SdlKeySource windowKeys(*display, breakRequest, quitRequest);
  Console windowConsole(
      {*display, windowKeys, windowRandom, breakRequest, firstBuildBreakPolicy, true});
  TimedRun window(windowConsole, length, display.get(), &windowKeys);
  run(windowConsole, window);
  if (!window.finished()) {
    std::fprintf(stderr, "ruitvlk-window-bench: the window was closed before the end\n");
    return 1;
  }

  HeadlessDisplay headlessDisplay;
  ScriptedKeySource noKeys;
  FirstBuildRandom headlessRandom(noon);
  Console headlessConsole(
      {headlessDisplay, noKeys, headlessRandom, breakRequest, firstBuildBreakPolicy, true});
  TimedRun headless(headlessConsole, length, nullptr, nullptr);
  run(headlessConsole, headless);

  const WindowWork work = window.measuredWork();
  const double seconds = window.seconds();
  const double handoffShare = share(work.handoffs.time, seconds);
  const double pumpShare = share(work.pumps.time, seconds);
  std::printf("window:   %.0f passes/s\n", window.passesPerSecond());
  std::printf("headless: %.0f passes/s\n", headless.passesPerSecond());
  std::printf("ratio:    %.3f\n", window.passesPerSecond() / headless.passesPerSecond());
  std::printf("presents: %.1f per second, %.3f ms each on the presenter's thread\n",
              work.presents.count / seconds, milliseconds(work.presents));
  std::printf("handoffs: %.1f per second, %.4f ms each on the cycle's thread\n",
              work.handoffs.count / seconds, milliseconds(work.handoffs));
  std::printf("events:   %.0f looks per second, %.4f ms each on the cycle's thread\n",
              work.pumps.count / seconds, milliseconds(work.pumps));
  std::printf("share:    %.2f %% handing off + %.2f %% events = %.2f %% of the cycle's time\n",
              handoffShare, pumpShare, handoffShare + pumpShare);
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
