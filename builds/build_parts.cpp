/*
 * Looks a build number up in a constant table and turns the entry, together with a clock, into a
 * name, a new random generator and a break policy. The entry's factory moves out of the clock only
 * the reading its generator uses. A number outside the table throws before anything is built.
 */
#include "builds/build_parts.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "builds/break_policies.h"
#include "builds/clock.h"
#include "builds/first_build_random.h"
#include "builds/second_build_random.h"

namespace ruitvlk {
namespace {

struct BuildEntry {
  const char* programName;
  BreakPolicy breakPolicy;
  std::unique_ptr<RandomSource> (*makeRandom)(TimeOfDay clock);
};

std::unique_ptr<RandomSource> makeFirstBuildRandom(TimeOfDay clock) {
  return std::make_unique<FirstBuildRandom>(std::move(clock.microseconds));
}

std::unique_ptr<RandomSource> makeSecondBuildRandom(TimeOfDay clock) {
  // A tick reading that the caller supplied wins; otherwise ticks are worked out from the
  // microseconds at each call. The closure owns the moved function, so it stays usable after
  // `clock` is gone.
  if (!clock.ticks) {
    clock.ticks = [microseconds = std::move(clock.microseconds)] {
      return ticksSinceMidnight(microseconds());
    };
  }
  return std::make_unique<SecondBuildRandom>(std::move(clock.ticks));
}

// Build n is entry n - 1.
constexpr std::array<BuildEntry, kBuildCount> kBuilds{{
    {"ruitvlk", kFirstBuildBreakPolicy, makeFirstBuildRandom},
    {"ruitvlk2", kSecondBuildBreakPolicy, makeSecondBuildRandom},
}};

const BuildEntry& buildEntry(int number) {
  if (number < 1 || number > kBuildCount) {
    throw std::invalid_argument("no build " + std::to_string(number));
  }
  return kBuilds[static_cast<std::size_t>(number - 1)];
}

}  // namespace

TimeOfDay fixedTimeOfDay(std::int64_t microseconds, std::optional<std::uint32_t> ticks) {
  TimeOfDay clock{[microseconds] { return microseconds; }, {}};
  // Left empty, `ticks` makes the second build count them from the microseconds.
  if (ticks) {
    clock.ticks = [count = *ticks] { return count; };
  }
  return clock;
}

BuildParts makeBuild(int number, TimeOfDay clock) {
  const BuildEntry& entry = buildEntry(number);
  return {number, entry.programName, entry.makeRandom(std::move(clock)), entry.breakPolicy};
}

const char* programNameOf(int number) {
  return buildEntry(number).programName;
}

}  // namespace ruitvlk
