// ruitvlk-bench: every benchmark, then the speed goals. Without options of its own it runs
// each benchmark five times and reports the medians.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "bench/goal_report.h"

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (const char* arg : args) {
    repetitionsGiven =
        repetitionsGiven || std::string_view(arg).starts_with("--benchmark_repetitions");
  }
  static char repetitions[] = "--benchmark_repetitions=5";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  static char minTime[] = "--benchmark_min_time=0.2";
  if (!repetitionsGiven) {
    args.insert(args.begin() + 1, {repetitions, aggregatesOnly, minTime});
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }
  ruitvlk::bench::GoalReport report;
  benchmark::RunSpecifiedBenchmarks(&report);
  report.printGoals();
  benchmark::Shutdown();
  return 0;
}
