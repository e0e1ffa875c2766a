/*
 * Prints benchmark results as a console table, then sets the kept timings against fixed goals and
 * a measured floor. ReportRuns filters what the library hands it and stores microseconds per
 * benchmark name in micros_. Once the runs are over, printGoals looks those names up through find
 * and passes the slowest sweep on to printFloors. A benchmark that did not run or failed has no
 * entry, so the rows that depend on it are left out.
 */
#include "bench/goal_report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/automaton_state.h"

namespace ruitvlk::bench {
namespace {

// A least speed-up over the reference, with no unit; kUnshownGoal is a lower bound too, while the
// sweep, grid and panel goals are upper bounds in microseconds.
constexpr double kRatioGoal = 7;
constexpr double kSweepGoal = 8;  // microseconds
constexpr double kGridGoal = 50;
constexpr double kPanelGoal = 5;
constexpr double kUnshownGoal = 120000;  // passes a second
// How close to the floor each figure should come: its multiple of the floor.
constexpr double kFloorGoal = 1.5;

// One generation of each kind of grid: its benchmark, its reference's, and its goal.
struct GenerationGoal {
  const char* what;
  const char* name;
  const char* reference;
  double goal;  // microseconds
  // Of the floor: the one-bit chain of a sweep, plus the stores of the pixels that this
  // generation changes (none for the grids that change little).
  const char* pixelFloor;
};
// The names are keys into micros_ and must match the library's run names exactly, including the
// "/manual_time" it appends for manually timed benchmarks. A mismatch gives no error: the row or
// the reference figure just goes missing.
constexpr GenerationGoal kGenerationGoals[] = {
    {"default rule", "generation", "referenceGeneration", 22, "changedPixelsFloor/a"},
    {"\"e\"", "generation/e", "referenceGeneration/e", 25, "changedPixelsFloor/e"},
    {"resting grid", "generation/resting", "referenceGeneration/resting", 10, nullptr},
    {"quiet rule \"z\"", "generation/z", "referenceGeneration/z", 15, nullptr},
    {"after a reseed", "generationAfterReseed/manual_time",
     "referenceGenerationAfterReseed/manual_time", 70, nullptr},
};

const char* verdict(bool met) {
  return met ? "met" : "NOT MET";
}

}  // namespace

GoalReport::GoalReport() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

void GoalReport::ReportRuns(const std::vector<Run>& runs) {
  // Of several repetitions only the median is shown and kept.
  std::vector<Run> shown;
  // With repetitions the library reports the individual runs as well as mean, median and other
  // aggregates; a run counts as single only if it was not repeated.
  for (const Run& run : runs) {
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (!(single || median)) {
      continue;
    }
    shown.push_back(run);
    // A failed run still reaches the table, so that its error is seen, but leaves no figure to
    // judge. run_name carries no aggregate suffix, so a median lands under the same key as a
    // single run. The adjusted time is in the benchmark's own unit: 22 with a multiplier of 1e6 is
    // 22e-6 s, stored as 22.
    if (!run.error_occurred) {
      micros_[run.run_name.str()] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
  }
  if (!shown.empty()) {
    ConsoleReporter::ReportRuns(shown);
  }
}

std::optional<double> GoalReport::find(const std::string& name) const {
  const auto it = micros_.find(name);
  return it == micros_.end() ? std::nullopt : std::optional<double>(it->second);
}

void GoalReport::printGoals() const {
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
    // The verdict uses the unrounded figure: 22.04 against a goal of 22 prints as 22.0 and is
    // still NOT MET.
    std::printf("  goal <= %.0f us: %s\n", goal.goal, verdict(*fast <= goal.goal));
  }
  if (const auto unshown = find("unshownPass")) {
    // Microseconds a pass turned into a rate: 120000 a second allows about 8.3 us.
    const double perSecond = 1e6 / *unshown;
    std::printf("  unshown pass     %7.1f us %7.0f per second  goal >= %.0f per second: %s\n",
                *unshown, perSecond, kUnshownGoal, verdict(perSecond >= kUnshownGoal));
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
  for (const char geval : kGevals) {
    const auto sweep = find(std::string("sweep/") + geval);
    // On a tie the earlier letter stays. The '?' is never printed, as slowestCase is set together
    // with slowest.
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
    std::printf("  grid drawing      %7.1f us                       goal <= %.0f us: %s\n", *grid,
                kGridGoal, verdict(*grid <= kGridGoal));
  }
  if (const auto panel = find("panel")) {
    std::printf("  drawPanel         %7.1f us                       goal <= %.0f us: %s\n", *panel,
                kPanelGoal, verdict(*panel <= kPanelGoal));
  }
  printFloors(slowest);
}

void GoalReport::printFloors(std::optional<double> slowestSweep) const {
  const auto chain = find("chainFloor");
  // Every multiple below divides by a floor that includes the chain, so without it the whole
  // section is dropped.
  if (!chain) {
    return;
  }
  std::printf(
      "\nThe floor (what the work itself costs here) and each figure as a multiple of it"
      " (aim <= %.1fx):\n",
      kFloorGoal);
  std::printf("  one-bit chain of a sweep  %6.1f us\n", *chain);
  if (const auto area = find("areaFill")) {
    std::printf("  whole grid area filled    %6.1f us\n", *area);
  }
  auto multiple = [](const char* what, double figure, double floor) {
    std::printf("  %-24s %6.1f us over a floor of %5.1f us: %4.1fx  %s\n", what, figure, floor,
                figure / floor, figure / floor <= kFloorGoal ? "within" : "NOT within");
  };
  if (slowestSweep) {
    multiple("sweep, slowest", *slowestSweep, *chain);
  }
  // Painting only the changed pixels, scattered as they are, can cost more than filling the
  // whole area: the drawing's floor is the cheaper of the two.
  const auto fill = find("areaFill");
  for (const GenerationGoal& goal : kGenerationGoals) {
    const auto fast = find(goal.name);
    // A null pixelFloor must not reach find, whose std::string parameter cannot be built from a
    // null pointer.
    const auto pixels = goal.pixelFloor != nullptr ? find(goal.pixelFloor) : std::nullopt;
    if (fast && pixels) {
      // With changed pixels at 9 us, the area fill at 6 and the chain at 4, the floor is 4 + 6 =
      // 10 us, so a generation of 14 us is 1.4x and within the aim.
      const double drawing = fill ? std::min(*pixels, *fill) : *pixels;
      std::printf("  changed pixels, %-8s  %6.1f us (drawing floor %.1f us)\n", goal.what, *pixels,
                  drawing);
      multiple((std::string("generation, ") + goal.what).c_str(), *fast, *chain + drawing);
    }
  }
}

}  // namespace ruitvlk::bench
