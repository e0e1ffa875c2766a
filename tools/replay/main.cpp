// ruitvlk-replay: the program run headless from a fixed clock and a key script, writing its
// final screen, grid and state for inspection and tests.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/replay/replay_output.h"
#include "tools/replay/replay_run.h"

int main(int argc, char** argv) {
  using namespace ruitvlk::replay;
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parseReplayOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "ruitvlk-replay: %s\n", error->c_str());
    return 2;
  }
  const ReplayOptions& options = std::get<ReplayOptions>(parsed);
  if (options.help) {
    std::fputs(replayUsage().c_str(), stdout);
    return 0;
  }
  for (const std::string* path : {&options.screenPath, &options.gridPath, &options.statePath}) {
    if (path->empty()) {
      continue;
    }
    if (auto reason = unwritableReason(*path)) {
      std::fprintf(stderr, "ruitvlk-replay: %s\n", reason->c_str());
      return 2;
    }
  }

  const ReplayResult result = runReplay(options);
  if (options.timing) {
    std::fprintf(stderr, "ruitvlk-replay: %ld generations in %.3f s: %.0f generations per second\n",
                 result.passes, result.seconds,
                 result.seconds > 0 ? static_cast<double>(result.passes) / result.seconds : 0.0);
  }
  // An output that cannot be written is a bad path, found late: same status, nothing written.
  if (auto error = writeOutputs(options, result)) {
    std::fprintf(stderr, "ruitvlk-replay: %s\n", error->c_str());
    return 2;
  }
  return 0;
}
