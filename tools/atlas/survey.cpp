#include "tools/atlas/survey.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ruitvlk::atlas {

SurveyEnd runSurvey(const AtlasSettings& settings, int jobs, std::atomic<bool>& halt,
                    const SurveyHooks& hooks) {
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<int> running{jobs};
  std::mutex failureMutex;
  SurveyEnd end;

  auto work = [&] {
    // Each thread keeps one store of recent grids and one series for all its rules.
    auto scratch = std::make_unique<RuleScratch>();
    for (int index = next++; index < kRuleCount && !halt.load(); index = next++) {
      const RuleRun run = runRule(ruleAt(index), settings, *scratch, halt,
                                  hooks.seriesSink ? hooks.seriesSink(index) : SeriesSink{});
      if (run.stopped) {
        break;
      }
      if (auto failure = hooks.ruleDone(index, run)) {
        const std::lock_guard lock(failureMutex);
        if (!end.failure) {
          end.failure = std::move(failure);
        }
        halt.store(true);
        break;
      }
      ++done;
    }
    --running;
  };

  std::vector<std::jthread> threads;
  threads.reserve(jobs);
  for (int i = 0; i < jobs; ++i) {
    threads.emplace_back(work);
  }
  while (running.load() > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (hooks.progress) {
      hooks.progress(done.load());
    }
  }
  threads.clear();
  end.complete = done.load() == kRuleCount;
  return end;
}

}  // namespace ruitvlk::atlas
