// The whole rule space run on a number of threads, each taking the next rule not yet taken,
// while the calling thread reports progress.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {

struct SurveyHooks {
  // Called on a worker thread for each rule run to its end, never twice for one index; what it
  // does for two indices may happen at the same time. Returns the reason of a failure, which
  // halts the survey.
  std::function<std::optional<std::string>(int index, const RuleRun& run)> ruleDone;
  // The sink of a rule's counts after every sweep (called on a worker thread); may be empty.
  std::function<SeriesSink(int index)> seriesSink;
  // Called on the calling thread every few tenths of a second with the rules done so far.
  std::function<void(int done)> progress;
};

struct SurveyEnd {
  bool complete = false;
  std::optional<std::string> failure;  // the first failure of ruleDone
};

// Runs every rule on `jobs` threads. Setting `halt` (from a signal handler, say) stops every
// thread at its next display pass; the survey is then not complete.
SurveyEnd runSurvey(const AtlasSettings& settings, int jobs, std::atomic<bool>& halt,
                    const SurveyHooks& hooks);

}  // namespace ruitvlk::atlas
