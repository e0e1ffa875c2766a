#include "tools/atlas/survey.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/atlas/same_run_classes.h"

namespace ruitvlk::atlas {
namespace {

// One sink that hands the counts of a class's run to the sink of every rule of the class.
SeriesSink classSink(const std::vector<int>& rules, const SurveyHooks& hooks) {
  if (!hooks.seriesSink) {
    return {};
  }
  std::vector<SeriesSink> sinks;
  for (const int index : rules) {
    if (SeriesSink sink = hooks.seriesSink(index)) {
      sinks.push_back(std::move(sink));
    }
  }
  return [sinks = std::move(sinks)](long first, std::span<const SweepCounts> counts) {
    for (const SeriesSink& sink : sinks) {
      sink(first, counts);
    }
  };
}

}  // namespace

SurveyEnd runSurvey(const AtlasSettings& settings, int jobs, std::atomic<bool>& halt,
                    const SurveyHooks& hooks) {
  const std::vector<std::vector<int>> classes = sameRunClasses(settings.sweeps);
  const int classCount = static_cast<int>(classes.size());
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  int running = jobs;  // under runningMutex
  std::mutex runningMutex;
  std::condition_variable finished;
  std::mutex failureMutex;
  SurveyEnd end;

  auto work = [&] {
    // Each thread keeps one store of recent grids and one series for all its rules.
    auto scratch = std::make_unique<RuleScratch>();
    for (int taken = next++; taken < classCount && !halt.load(); taken = next++) {
      const std::vector<int>& rules = classes[taken];
      const RuleRun run =
          runRule(ruleAt(rules.front()), settings, *scratch, halt, classSink(rules, hooks));
      if (run.stopped) {
        break;
      }
      if (auto failure = hooks.classDone(rules, run)) {
        const std::lock_guard lock(failureMutex);
        if (!end.failure) {
          end.failure = std::move(failure);
        }
        halt.store(true);
        break;
      }
      done += static_cast<int>(rules.size());
    }
    const std::lock_guard lock(runningMutex);
    if (--running == 0) {
      finished.notify_one();
    }
  };

  std::vector<std::jthread> threads;
  threads.reserve(jobs);
  for (int i = 0; i < jobs; ++i) {
    threads.emplace_back(work);
  }
  // Progress from the start and every 50 ms, and the end as soon as the last thread is done.
  std::unique_lock lock(runningMutex);
  do {
    lock.unlock();
    if (hooks.progress) {
      hooks.progress(done.load());
    }
    lock.lock();
  } while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; }));
  lock.unlock();
  threads.clear();
  end.complete = done.load() == kRuleCount;
  return end;
}

}  // namespace ruitvlk::atlas
