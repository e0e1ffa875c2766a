// The two builds as one table: a front end asks for build 1 or 2 and gets everything that
// tells that build apart (its program's name, how it reads the clock, its random generator and
// its break policy), so that no front end chooses between the two itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "console/break_request.h"
#include "console/console.h"
#include "console/random_source.h"

namespace ruitvlk {

// Where a build reads the time of day when it seeds its random source.
struct TimeOfDay {
  // Microseconds since midnight.
  std::function<std::int64_t()> microseconds;
  // The second build's timer-tick count; when empty, counted from `microseconds`.
  std::function<std::uint32_t()> ticks;
};

// The reading of a run that fixes its clock: these microseconds, and these ticks or the ones
// they give.
TimeOfDay fixedTimeOfDay(std::int64_t microseconds, std::optional<std::uint32_t> ticks = {});

struct BuildParts {
  int number;               // 1 or 2, as a recorded session names the build
  const char* programName;  // in messages: "ruitvlk", "ruitvlk2"
  std::unique_ptr<RandomSource> random;
  BreakPolicy breakPolicy;

  // The console's parts with this build's random source and break policy.
  ConsoleParts consoleParts(DisplayBackend& display, KeySource& keys, BreakRequest& breakRequest,
                            bool redirected) const {
    return {display, keys, *random, breakRequest, breakPolicy, redirected};
  }
};

// The builds are numbered 1 to kBuildCount.
inline constexpr int kBuildCount = 2;

// Build `number`'s parts, reading the clock from `clock`. Throws std::invalid_argument for a
// number outside 1..kBuildCount.
BuildParts makeBuild(int number, TimeOfDay clock);

// Build `number`'s program name alone, as makeBuild gives it; the same throw.
const char* programNameOf(int number);

}  // namespace ruitvlk
