#include "bench/goal_report.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "engine/automaton_state.h"

namespace ruitvlk::bench {
namespace {

constexpr double kRatioGoal = 7;
constexpr double kSweepGoal = 25;  // microseconds
constexpr double kGridGoal = 50;
constexpr double kPanelGoal = 5;

// One generation of each kind of grid: its benchmark, its reference's, and its goal.
struct GenerationGoal {
  const char* what;
  const char* name;
  const char* reference;
  double goal;  // microseconds
};
constexpr GenerationGoal kGenerationGoals[] = {
    {"default rule", "generation", "referenceGeneration", 45},
    {"\"e\"", "generation/e", "referenceGeneration/e", 50},
    {"resting grid", "generation/resting", "referenceGeneration/resting", 10},
    {"quiet rule \"z\"", "generation/z", "referenceGeneration/z", 15},
    {"after a reseed", "generationAfterReseed/manual_time",
     "referenceGenerationAfterReseed/manual_time", 70},
};

const char* verdict(bool met) {
  return met ? "met" : "NOT MET";
}

}  // namespace

GoalReport::GoalReport() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

void GoalReport::ReportRuns(const std::vector<Run>& runs) {
  // Of several repetitions only the median is shown and kept.
  std::vector<Run> shown;
  for (const Run& run : runs) {
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (!(single || median)) {
      continue;
    }
    shown.push_back(run);
    if (!run.error_occurred) {
      micros_[run.run_name.str()] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
  }
  if (!shown.empty()) {
    ConsoleReporter::ReportRuns(shown);
  }
}

void GoalReport::printGoals() const {
  auto find = [this](const std::string& name) -> std::optional<double> {
    const auto it = micros_.find(name);
    return it == micros_.end() ? std::nullopt : std::optional<double>(it->second);
  };
  std::printf("\nGoals (one generation: a sweep and a display pass, with the break checks):\n");
  for (const GenerationGoal& goal : kGenerationGoals) {
    const auto fast = find(goal.name);
    if (!fast) {
      continue;
    }
    std::printf("  %-16s %7.1f us %7.0f per second", goal.what, *fast, 1e6 / *fast);
    if (const auto plain = find(goal.reference)) {
      std::printf("  reference %5.0f us, %5.1fx", *plain, *plain / *fast);
    }
    std::printf("  goal <= %.0f us: %s\n", goal.goal, verdict(*fast <= goal.goal));
  }
  if (const auto fast = find("generation")) {
    if (const auto plain = find("referenceGeneration")) {
      const double ratio = *plain / *fast;
      std::printf("  default vs the reference %5.1fx                       goal >= %.0fx: %s\n",
                  ratio, kRatioGoal, verdict(ratio >= kRatioGoal));
    }
  }
  std::optional<double> slowest;
  char slowestCase = '?';
  for (const char geval : kCaseLetters) {
    const auto sweep = find(std::string("sweep/") + geval);
    if (sweep && (!slowest || *sweep > *slowest)) {
      slowest = sweep;
      slowestCase = geval;
    }
  }
  if (slowest) {
    std::printf("  sweep, slowest    %7.1f us  (geval %c)           goal <= %.0f us: %s\n",
                *slowest, slowestCase, kSweepGoal, verdict(*slowest <= kSweepGoal));
  }
  if (const auto grid = find("gridDrawing")) {
    std::printf("  drawGrid          %7.1f us                       goal <= %.0f us: %s\n", *grid,
                kGridGoal, verdict(*grid <= kGridGoal));
  }
  if (const auto panel = find("panel")) {
    std::printf("  drawPanel         %7.1f us                       goal <= %.0f us: %s\n", *panel,
                kPanelGoal, verdict(*panel <= kPanelGoal));
  }
}

}  // namespace ruitvlk::bench
