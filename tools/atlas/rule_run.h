// One rule of the atlas run as the program runs it: the replay tool's own run from start-up
// at the atlas's clock, the rule's keys typed one per display pass from pass 1, unshown, up
// to the display pass after the last sweep.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "runs/rule_name.h"
#include "tools/atlas/end_class.h"
#include "tools/atlas/rule_series.h"

namespace ruitvlk::atlas {

struct AtlasSettings {
  int build = 1;
  std::string clock = "12:00:00.00";  // HH:MM:SS.CC, as the replay tool reads it
  long sweeps = 1000;
};

// The most keys a rule needs (its letter and all nine digits): with at least this many sweeps
// every rule's last sweep runs under the rule itself.
inline constexpr long kMostKeys = 1 + kStateCount;

// The replay tool's arguments that run the rule exactly as the atlas does and write its grid
// and screen to NAME.grid and NAME.png.
std::vector<std::string> replayArguments(const Rule& rule, const AtlasSettings& settings);

// The same as one command line: "ruitvlk-replay --build 1 ... --keys "1:e 2:0" ...".
std::string replayCommand(const Rule& rule, const AtlasSettings& settings);

// The window program's command that starts as the atlas's run does (the same clock, the rule's
// keys typed one per display pass from pass 1) and then goes on live under the user's keys:
// "ruitvlk --rule e-100100100 --clock 12:00:00.00", ruitvlk2 for the second build.
std::string windowCommand(const Rule& rule, const AtlasSettings& settings);

struct RuleRun {
  EndSummary summary;
  CellGrid grid;                  // after the last sweep
  std::optional<long> transient;  // see RuleSeries::transient
  RuleCurves curves;
  bool stopped = false;  // `stop` ended the run early; nothing else is set
};

// What one thread keeps from rule to rule, so that its memory is taken once.
struct RuleScratch {
  RecentGrids recent;
  RuleSeries series;
};

// Runs the rule; its counts after every sweep go to `sink` (which may be empty). `stop` is
// looked at before every key poll.
RuleRun runRule(const Rule& rule, const AtlasSettings& settings, RuleScratch& scratch,
                const std::atomic<bool>& stop, SeriesSink sink = {});

}  // namespace ruitvlk::atlas
