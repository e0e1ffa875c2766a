// The whole rule space run on a number of threads, each taking the next class of rules with
// one and the same run (see same_run_classes.h) not yet taken, while the calling thread
// reports progress.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {

struct SurveyHooks {
  // Called on a worker thread for each class of rules run to its end, with the rule numbers of
  // the class (in rule order) and their run; never twice for one rule; what it does for two
  // classes may happen at the same time. Returns the reason of a failure, which halts the
  // survey.
  std::function<std::optional<std::string>(std::span<const int> rules, const RuleRun& run)>
      classDone;
  // The sink of a rule's counts after every sweep (called on a worker thread); may be empty.
  std::function<SeriesSink(int index)> seriesSink;
  // Called on the calling thread every few tenths of a second with the rules done so far.
  std::function<void(int done)> progress;
};

struct SurveyEnd {
  bool complete = false;
  std::optional<std::string> failure;  // the first failure of classDone
};

// Runs every rule on `jobs` threads. Setting `halt` (from a signal handler, say) stops every
// thread at its next display pass; the survey is then not complete.
SurveyEnd runSurvey(const AtlasSettings& settings, int jobs, std::atomic<bool>& halt,
                    const SurveyHooks& hooks);

}  // namespace ruitvlk::atlas
