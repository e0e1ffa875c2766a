// ruitvlk-replay: the program run headless from a fixed clock and a key script or a recorded
// session, writing its final screen, grid and state, an animation of the run or a sheet of
// the eight cases, for inspection, tests and the pictures of the documentation.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_line/option_table.h"
#include "command_line/stop_signals.h"
#include "console/standard_streams.h"
#include "runs/replay_run.h"
#include "session/session_file.h"
#include "tools/replay/replay_output.h"
#include "tools/replay/run_animations.h"

namespace {

using namespace ruitvlk;
using namespace ruitvlk::replay;

int refuse(const std::string& reason) {
  // A reason may quote a file's line or an argument.
  std::fprintf(stderr, "ruitvlk-replay: %s\n", printableText(reason).c_str());
  return 2;
}

// Stopped by a signal: nothing was written, every output is as it was.
int stopped(const std::vector<OutputFile>& outputs) {
  std::string names;
  for (const OutputFile& output : outputs) {
    names += (names.empty() ? "; " : ", ") + output.path;
  }
  if (!outputs.empty()) {
    names += outputs.size() == 1 ? " is as it was" : " are as they were";
  }
  std::fprintf(stderr, "ruitvlk-replay: stopped%s\n", printableText(names).c_str());
  return 130;
}

// A played-back session that ends otherwise than its recording did is worth a word: the
// session was edited, or a break came by signal part-way through a sweep. That includes a
// replay that runs past the recording's end and is stopped there; one stopped by --passes
// before that end is not compared.
void compareWithRecording(const ReplayOptions& options, const ReplayResult& result) {
  const auto& recorded = options.recordedEnd;
  if (!recorded || options.passes <= recorded->pass) {
    return;
  }
  if (result.end != recorded->reason || result.passes != recorded->pass) {
    std::fprintf(stderr,
                 "ruitvlk-replay: note: the replay ended by %s after pass %ld, the recording "
                 "by %s after pass %ld\n",
                 std::string(endReasonName(result.end)).c_str(), result.passes,
                 std::string(endReasonName(recorded->reason)).c_str(), recorded->pass);
  }
}

}  // namespace

int main(int argc, char** argv) {
  prepareStandardStreams();
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parseReplayOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    return refuse(*error);
  }
  const ReplayOptions& options = std::get<ReplayOptions>(parsed);
  if (options.help) {
    std::fputs(replayUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(ruitvlk::versionText("ruitvlk-replay").c_str(), stdout);
    return 0;
  }
  const std::vector<OutputFile> outputs = outputFiles(options);
  if (auto reason = outputsRefusal(outputs)) {
    return refuse(*reason);
  }
  // From here a stop signal ends the run early and removes whatever is half written; the
  // staged GIF and video go with their writers.
  std::atomic<bool> stop{false};
  const StopSignals signals(stop);

  // Frames are written as the run goes, so that a long animation needs no more memory than a
  // short one.
  std::unique_ptr<RunAnimations> animations;
  if (auto refused = RunAnimations::open(options, animations)) {
    return refuse(*refused);
  }
  RunExtras extras;
  extras.watcher = animations->watcher();
  extras.stop = &stop;
  const ReplayResult result = runReplay(options, extras);
  if (result.stopped) {
    animations.reset();  // clears the progress line and removes the staged files
    return stopped(outputs);
  }
  if (options.timing) {
    std::fprintf(stderr, "ruitvlk-replay: %ld generations in %.3f s: %.0f generations per second\n",
                 result.passes, result.seconds,
                 result.seconds > 0 ? static_cast<double>(result.passes) / result.seconds : 0.0);
  }
  compareWithRecording(options, result);
  std::vector<FinishedFile> finished;
  if (auto error = animations->finish(finished)) {
    return refuse(*error);
  }
  // An output that cannot be written is a bad path, found late: same status, nothing written.
  // A stop that comes once the files are being moved into place is too late: they are written.
  if (const auto error = writeOutputs(options, result, finished, stop)) {
    return stop.load() ? stopped(outputs) : refuse(*error);
  }
  return 0;
}
