#include "tools/atlas/rule_run.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <variant>

#include "builds/build_parts.h"
#include "runs/replay_run.h"

namespace ruitvlk::atlas {
namespace {

// Keeps the grids that the rule's own sweeps made within the window before the last one, and
// the series of every grid (pass p shows the grid after sweep p - 1).
class EndWatcher {
 public:
  EndWatcher(RuleScratch& scratch, long firstKept, long lastPass, const std::atomic<bool>& stop)
      : recent_(scratch.recent),
        series_(scratch.series),
        firstKept_(firstKept),
        lastPass_(lastPass),
        stop_(stop) {}

  void operator()(long pass, const Automaton& state, const Framebuffer& /*screen*/) {
    if (stop_.load(std::memory_order_relaxed)) {
      throw ProgramEnd{EndReason::Break};
    }
    if (pass >= firstKept_ && pass < lastPass_) {
      recent_.add(state.grid);
    }
    series_.add(state.grid);
  }

 private:
  RecentGrids& recent_;
  RuleSeries& series_;
  long firstKept_;
  long lastPass_;
  const std::atomic<bool>& stop_;
};

}  // namespace

std::vector<std::string> replayArguments(const Rule& rule, const AtlasSettings& settings) {
  const std::string name = ruleName(rule);
  std::vector<std::string> arguments{"--build", std::to_string(settings.build), "--clock",
                                     settings.clock};
  const std::vector<KeyValue> keys = keysFromStartUp(rule);
  if (!keys.empty()) {
    arguments.insert(arguments.end(), {"--keys", keyScript(keys)});
  }
  // Display pass 1 shows the seeded grid, pass k + 1 the grid after sweep k.
  arguments.insert(arguments.end(), {"--passes", std::to_string(settings.sweeps + 1), "--grid",
                                     name + ".grid", "--screen", name + ".png"});
  return arguments;
}

std::string replayCommand(const Rule& rule, const AtlasSettings& settings) {
  std::string command = "ruitvlk-replay";
  for (const std::string& argument : replayArguments(rule, settings)) {
    // Only a key script holds spaces, and never a quote.
    const bool quoted = argument.find(' ') != std::string::npos;
    command += quoted ? " \"" + argument + "\"" : " " + argument;
  }
  return command;
}

std::string windowCommand(const Rule& rule, const AtlasSettings& settings) {
  // The program's name comes from the builds' own table; neither a rule's name nor a clock
  // reading holds a space, so nothing needs quoting.
  return std::string(programNameOf(settings.build)) + " --rule " + ruleName(rule) + " --clock " +
         settings.clock;
}

RuleRun runRule(const Rule& rule, const AtlasSettings& settings, RuleScratch& scratch,
                const std::atomic<bool>& stop, SeriesSink sink) {
  // The very options that the shown command gives the replay tool.
  auto parsed = replay::parseReplayOptions(replayArguments(rule, settings));
  const replay::ReplayOptions& options = std::get<replay::ReplayOptions>(parsed);

  // Pass k shows the grid after k - 1 sweeps; the rule's last key is taken in pass m, so the
  // grids from pass m on are the rule's own.
  const long keyCount = static_cast<long>(keysFromStartUp(rule).size());
  const long lastPass = options.passes;
  const long firstKept = std::max(lastPass - kPeriodSweeps, std::max(keyCount, 1L));
  scratch.recent.clear();
  scratch.series.start(settings.sweeps, std::move(sink));
  EndWatcher watcher(scratch, firstKept, lastPass, stop);
  const replay::ReplayResult result =
      replay::runReplay(options, {.showing = Showing::Nothing, .watcher = std::ref(watcher)});

  RuleRun run;
  if (result.end == EndReason::Break) {
    run.stopped = true;
    return run;
  }
  scratch.series.flush();
  run.grid = result.state.grid;
  run.summary = summariseEnd(run.grid, scratch.recent);
  run.transient = scratch.series.transient(run.summary);
  run.curves = scratch.series.curves();
  return run;
}

}  // namespace ruitvlk::atlas
