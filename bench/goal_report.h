// The console table of Google Benchmark, followed by the speed goals with this run's figures
// beside them: the median of the repetitions where there are several, else the single run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ruitvlk::bench {

class GoalReport final : public benchmark::ConsoleReporter {
 public:
  // In colour when the output is a terminal.
  GoalReport();

  void ReportRuns(const std::vector<Run>& runs) override;

  // Writes the goals whose benchmarks ran, then the floor and each figure as a multiple of it.
  void printGoals() const;

 private:
  std::optional<double> find(const std::string& name) const;
  void printFloors(std::optional<double> slowestSweep) const;

  // Microseconds per iteration, by benchmark name.
  std::map<std::string, double> micros_;
};

}  // namespace ruitvlk::bench
