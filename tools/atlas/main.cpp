// ruitvlk-atlas: every rule of the program run headless from start-up, shown on one page.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "command_line/option_table.h"
#include "command_line/stop_signals.h"
#include "runs/progress_line.h"
#include "tools/atlas/atlas_files.h"
#include "tools/atlas/make_atlas.h"

namespace {

using namespace ruitvlk::atlas;
using ruitvlk::kRuleCount;
using ruitvlk::StopSignals;

// hardware_concurrency returns 0 when the number of cores can't be told; one thread is used then.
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
  // Refers into `parsed`, which lives until main returns.
  const AtlasOptions& options = std::get<AtlasOptions>(parsed);
  if (options.help) {
    std::fputs(atlasUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(ruitvlk::versionText("ruitvlk-atlas").c_str(), stdout);
    return 0;
  }

  // Declared before `signals`, which holds on to it, and so destroyed after it. The handler is in
  // place before any work starts.
  std::atomic<bool> stop{false};
  const StopSignals signals(stop);
  // Every atlas takes a while, so the line shows from the start.
  ruitvlk::ProgressLine line("ruitvlk-atlas", "rule", kRuleCount, ::isatty(STDERR_FILENO) != 0,
                             std::chrono::milliseconds(0));
  const AtlasMade made = makeAtlas(options, stop, [&line](int done) { line.update(done); });
  // Ends the progress line before a result or an error is printed.
  line.end();
  switch (made.outcome) {
    // A refused directory exits with 2, like a bad argument; a failure during the work exits with
    // 1.
    case AtlasMade::Outcome::Refused:
      std::fprintf(stderr, "ruitvlk-atlas: %s\n", made.failure.c_str());
      return 2;
    case AtlasMade::Outcome::Failed:
      std::fprintf(stderr, "ruitvlk-atlas: %s\n", made.failure.c_str());
      return 1;
    case AtlasMade::Outcome::Stopped:
      std::fprintf(stderr, "ruitvlk-atlas: stopped; %s is as it was\n", options.outDir.c_str());
      // 130 is the shell's usual status for a program ended by Ctrl+C: 128 plus signal number 2.
      return 130;
    case AtlasMade::Outcome::Written:
      break;
  }
  // Indexed by EndClass, so the order of the enum must stay that of the words in the message: dies
  // out, rests, repeats, active.
  const auto& counts = made.classCounts;
  // kPageName is a string_view, so it is turned into a string to get the terminated text that %s
  // needs.
  std::printf(
      "ruitvlk-atlas: %d rules x %ld sweeps in %.2f s on %d threads: %d die out, %d rest, "
      "%d repeat, %d active; %s/%s\n",
      kRuleCount, options.settings.sweeps, made.seconds, options.jobs, counts[0], counts[1],
      counts[2], counts[3], options.outDir.c_str(), std::string(kPageName).c_str());
  return 0;
}
