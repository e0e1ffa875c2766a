#include "tools/atlas/rule_run.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <variant>

#include "builds/build_parts.h"
#include "runs/replay_run.h"

namespace ruitvlk::atlas {
namespace {

// Watches the run pass by pass (pass p shows the grid after sweep p - 1, grid number p - 1):
// the series of every grid, and the grids that the rule's own sweeps made, the latest
// kPeriodSweeps of them. Those begin with the grid that the last key's pass shows, since the
// next sweep is the first under the rule itself.
//
// Once all keys are typed, a pass does nothing but sweep and poll an empty keyboard: the
// script holds no later key, and neither the clock nor the random source is read again. So
// each grid follows from the one before alone, and when a grid of the rule's own equals one
// `period` sweeps before it, cell for cell, every later grid equals the one `period` sweeps
// before it too. The watcher then ends the run there: the series and the recent grids are
// filled in exactly as the sweeps left to run would have filled them.
class EndWatcher {
 public:
  EndWatcher(RuleScratch& scratch, long ruleStart, long lastGrid, const std::atomic<bool>& stop)
      : scratch_(scratch), ruleStart_(ruleStart), lastGrid_(lastGrid), stop_(stop) {}

  void operator()(long pass, const Automaton& state, const Framebuffer& /*screen*/) {
    if (stop_.load(std::memory_order_relaxed)) {
      throw ProgramEnd{EndReason::Break};
    }
    const long number = pass - 1;
    RuleSeries& series = scratch_.series;
    series.add(state.grid);
    if (number < ruleStart_) {
      return;
    }
    if (number < lastGrid_) {
      // Every lag whose hash matches, fewest sweeps first, is compared cell by cell.
      for (int lag = series.sameHashLag(ruleStart_); lag != 0;
           lag = series.sameHashLag(ruleStart_, lag)) {
        if (scratch_.recent.ago(lag) == series.latestCells()) {
          settle(number, lag);
        }
      }
      scratch_.recent.add(series.latestCells());
    }
  }

  // The period of a run ended early; 0 when the run went to its last pass.
  int settledPeriod() const { return settledPeriod_; }

 private:
  // Grid `number` equals the one `period` sweeps before it, and no grid between them does.
  [[noreturn]] void settle(long number, int period) {
    scratch_.series.addRepeats(period, lastGrid_ - number);
    scratch_.recent.addRepeats(period, lastGrid_ - number);
    settledPeriod_ = period;
    throw ProgramEnd{EndReason::Script};
  }

  RuleScratch& scratch_;
  long ruleStart_;
  long lastGrid_;
  const std::atomic<bool>& stop_;
  int settledPeriod_ = 0;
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

  // The rule's last key is taken in pass k, which shows grid k - 1 (grid 0 when there are no
  // keys); the last pass shows grid N, after the last sweep.
  const long keyCount = static_cast<long>(keysFromStartUp(rule).size());
  const long lastGrid = options.passes - 1;
  scratch.recent.clear();
  scratch.series.start(settings.sweeps, std::move(sink));
  EndWatcher watcher(scratch, std::max(keyCount - 1, 0L), lastGrid, stop);
  const replay::ReplayResult result =
      replay::runReplay(options, {.showing = Showing::Nothing, .watcher = std::ref(watcher)});

  RuleRun run;
  if (result.end == EndReason::Break) {
    run.stopped = true;
    return run;
  }
  scratch.series.flush();
  // A run ended early has its last grid `period` grids back, among the recent ones.
  run.grid = watcher.settledPeriod() > 0
                 ? RecentGrids::expand(scratch.recent.ago(watcher.settledPeriod()))
                 : result.state.grid;
  run.summary = summariseEnd(run.grid, scratch.recent);
  run.transient = scratch.series.transient(run.summary);
  run.curves = scratch.series.curves();
  return run;
}

}  // namespace ruitvlk::atlas
