// ruitvlk-bench: every benchmark, then the speed goals. Unless told otherwise it runs each
// benchmark five times and reports the medians; with --benchmark_format it writes only that
// format.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "bench/goal_report.h"

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  auto given = [&args](std::string_view option) {
    for (const char* arg : args) {
      if (std::string_view(arg).starts_with(option)) {
        return true;
      }
    }
    return false;
  };
  const bool repetitionsGiven = given("--benchmark_repetitions");
  const bool formatGiven = given("--benchmark_format");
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
  if (formatGiven) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    ruitvlk::bench::GoalReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.printGoals();
  }
  benchmark::Shutdown();
  return 0;
}
