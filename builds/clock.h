// The time of day and the two builds' readings of it: the first build's seconds in single
// precision, and the second build's timer-tick count with its extended-precision value.
#pragma once

#include <cstdint>

namespace ruitvlk {

inline constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000;

// Local time of day in microseconds since midnight, from the system clock.
std::int64_t localMicrosecondsSinceMidnight();

// Seconds since midnight in whole hundredths, single precision: the total count of
// hundredths divided by 100 (23:59:59.99 gives 86399.99f).
float firstBuildClock(std::int64_t microseconds);

// The timer ticks of one day: the tick counter runs from 0 to kTicksPerDay - 1 and starts
// again at 0 when it reaches kTicksPerDay.
inline constexpr std::uint32_t kTicksPerDay = 1'573'040;

// Whole timer ticks since midnight, at 1193180 / 65536 = 18.20648193359375 ticks a second,
// rounded down exactly (23:59:59.99 gives 1573039). A real day is 0.038 ticks longer than
// kTicksPerDay, so its last 2.1 ms already read 0, as on the machine whose counter this is.
std::uint32_t ticksSinceMidnight(std::int64_t microseconds);

// The first microsecond since midnight whose tick count is `ticks` (0 <= ticks <
// kTicksPerDay), so that a run given its ticks records a clock that reads them again.
std::int64_t firstMicrosecondOfTicks(std::uint32_t ticks);

// A real number mantissa * 2^exponent with a 64-bit mantissa, as an x87 extended real holds
// it; kept in integers so that every platform computes it alike. A non-zero value has the
// top mantissa bit set; zero is {0, 0}.
struct ExtendedReal {
  std::uint64_t mantissa = 0;
  int exponent = 0;
  friend bool operator==(const ExtendedReal&, const ExtendedReal&) = default;
};

// The double nearest to 1 / 18.20648193359375: seconds per timer tick.
inline constexpr double kSecondsPerTick = 0.05492549321979919;

// The second build's clock value: ticks * kSecondsPerTick, the exact product rounded once
// to 64 significant bits (nearest, ties to even).
ExtendedReal secondBuildClock(std::uint32_t ticks);

// Rounds once to single precision (nearest, ties to even). For values in the normal range
// of a float, which every clock value is.
float roundToSingle(ExtendedReal value);

}  // namespace ruitvlk
