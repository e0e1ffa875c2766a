// ruitvlk-atlas: every rule of the program run headless from start-up, shown on one page.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "command_line/option_table.h"
#include "command_line/stop_signals.h"
#include "tools/atlas/atlas_files.h"
#include "tools/atlas/make_atlas.h"

namespace {

using namespace ruitvlk::atlas;
using ruitvlk::kRuleCount;
using ruitvlk::StopSignals;

// The progress line on standard error, rewritten in place; only on a terminal.
class ProgressLine {
 public:
  void show(int done) {
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < std::chrono::milliseconds(200)) {
      return;
    }
    shown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    const double left = rate > 0 ? (kRuleCount - done) / rate : 0;
    std::fprintf(stderr, "\rruitvlk-atlas: %d of %d rules, %.0f rules/s, %.0f s left   ", done,
                 kRuleCount, rate, left);
    std::fflush(stderr);
    drawn_ = true;
  }
  void clear() {
    if (drawn_) {
      std::fprintf(stderr, "\r%70s\r", "");
    }
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_{};
  bool drawn_ = false;
};

int defaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parseAtlasOptions(args, defaultJobs());
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "ruitvlk-atlas: %s\n", error->c_str());
    return 2;
  }
  const AtlasOptions& options = std::get<AtlasOptions>(parsed);
  if (options.help) {
    std::fputs(atlasUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(ruitvlk::versionText("ruitvlk-atlas").c_str(), stdout);
    return 0;
  }

  std::atomic<bool> stop{false};
  const StopSignals signals(stop);
  ProgressLine line;
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  const AtlasMade made = makeAtlas(options, stop, [&](int done) {
    if (terminal) {
      line.show(done);
    }
  });
  line.clear();
  switch (made.outcome) {
    case AtlasMade::Outcome::Refused:
      std::fprintf(stderr, "ruitvlk-atlas: %s\n", made.failure.c_str());
      return 2;
    case AtlasMade::Outcome::Failed:
      std::fprintf(stderr, "ruitvlk-atlas: %s\n", made.failure.c_str());
      return 1;
    case AtlasMade::Outcome::Stopped:
      std::fprintf(stderr, "ruitvlk-atlas: stopped; %s is as it was\n", options.outDir.c_str());
      return 130;
    case AtlasMade::Outcome::Written:
      break;
  }
  const auto& counts = made.classCounts;
  std::printf(
      "ruitvlk-atlas: %d rules x %ld sweeps in %.2f s on %d threads: %d die out, %d rest, "
      "%d repeat, %d active; %s/%s\n",
      kRuleCount, options.settings.sweeps, made.seconds, options.jobs, counts[0], counts[1],
      counts[2], counts[3], options.outDir.c_str(), std::string(kPageName).c_str());
  return 0;
}
