// ruitvlk-window-soak: the first build's program cycle in the real window for SECONDS (default
// 60) under a stream of random keys from xdotool: typed keys, held keys that repeat, bursts
// faster than one a pass, bursts into a pause, and full-screen toggles. Prints the passes per
// second and the memory, open files and threads after the first tenth and at the end, and
// exits with status 1 when any of those grew. Needs a display and xdotool; under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/ruitvlk-window-soak
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "builds/build_parts.h"
#include "console/console.h"
#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "soak/soak_observer.h"
#include "soak/soak_report.h"
#include "window/sdl/sdl_display.h"
#include "window/signals.h"
#include "window/window_key_queue.h"

namespace ruitvlk::soak {
namespace {

using namespace std::chrono_literals;

// The window's pixels are shared memory that a full-screen toggle gives back and takes anew,
// and SDL and the X libraries keep caches of their own: more room than headless.
constexpr Tolerance kTolerance{2048, 8192};

// Keys that change the program's state but never end it (no space bar, no break).
constexpr const char* kKeys[] = {"0",     "1",      "2", "3", "4",  "5",  "6",      "7", "8",
                                 "a",     "z",      "e", "r", "t",  "y",  "u",      "i", "plus",
                                 "minus", "period", "x", "A", "F1", "Up", "Shift_L"};

bool xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Types random keys at the focused window until `stop`; then ends any pause with a key until
// `ended`, and leaves the window as it found it (not full screen).
void typeRandomKeys(const std::atomic<bool>& stop, const std::atomic<bool>& ended) {
  xdotool("search --sync --onlyvisible --name '^Ruitvlakker$' windowfocus --sync");
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> action(0, 19);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kKeys) - 1);
  int toggles = 0;
  while (!stop) {
    const std::string key = kKeys[pick(random)];
    switch (action(random)) {
      case 0:
      case 1:
        // Held down: the server repeats it.
        xdotool("keydown " + key);
        std::this_thread::sleep_for(700ms);
        xdotool("keyup " + key);
        break;
      case 2:
      case 3:
        xdotool("key --delay 1 --repeat 40 " + key);
        break;
      case 4:
      case 5:
        // Into a pause, more keys than the queue holds.
        xdotool("key p");
        std::this_thread::sleep_for(200ms);
        xdotool("key --delay 1 --repeat 30 " + key);
        break;
      case 6:
        xdotool("key F11");
        ++toggles;
        break;
      default:
        xdotool("key " + key);
        break;
    }
    std::this_thread::sleep_for(20ms);
  }
  if (toggles % 2 == 1) {
    xdotool("key F11");
  }
  while (!ended) {
    xdotool("key x");
    std::this_thread::sleep_for(100ms);
  }
}

int soak(std::chrono::steady_clock::duration length) {
  std::string error;
  const std::unique_ptr<SdlDisplay> display = SdlDisplay::open("ruitvlk-window-soak", error);
  if (!display) {
    std::fprintf(stderr, "ruitvlk-window-soak: %s\n", error.c_str());
    return 1;
  }
  BreakRequest breakRequest;
  QuitRequest quitRequest;
  const SignalHandlers signalHandlers(breakRequest, quitRequest);
  WindowKeyQueue keys(breakRequest);
  const BuildParts build = makeBuild(1, fixedTimeOfDay(std::int64_t{12} * 3600 * 1'000'000));
  Console console(build.consoleParts(*display, keys, breakRequest, true));
  Automaton state;
  SoakObserver observer(
      console, {0, length}, [](long) { return std::optional<KeyValue>(); }, [](KeyValue) {});
  std::atomic<bool> stop{false};
  std::atomic<bool> ended{false};
  std::thread typist(typeRandomKeys, std::cref(stop), std::cref(ended));
  // The typist stops a little before the end, so that the last tenth also has a pause ended.
  std::thread timer([&] {
    std::this_thread::sleep_for(length - length / 20);
    stop = true;
  });
  EndReason reason = EndReason::Script;
  display->runCycle(keys, quitRequest, [&] {
    try {
      runProgram(console, state, observer);
    } catch (const ProgramEnd& end) {
      reason = end.reason;
    }
  });
  ended = true;
  timer.join();
  typist.join();
  if (reason != EndReason::Script) {
    std::fprintf(stderr, "ruitvlk-window-soak: the program ended before its time\n");
    return 1;
  }
  return printReport("window, random keys", observer.report(), kTolerance) ? 0 : 1;
}

}  // namespace
}  // namespace ruitvlk::soak

int main(int argc, char** argv) {
  double seconds = 60;
  if (argc > 2 ||
      (argc == 2 &&
       (std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seconds).ec != std::errc{} ||
        seconds <= 0 || seconds > 3600))) {
    std::fputs("Usage: ruitvlk-window-soak [SECONDS]  (0 < SECONDS <= 3600, default 60)\n", stderr);
    return 2;
  }
  return ruitvlk::soak::soak(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds)));
}
