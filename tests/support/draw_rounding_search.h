// A search over the second build's seedings for draws that round to 1.0f in single
// precision: the tests use it to reach that rare case from a real clock reading.
#pragma once

#include <cstdint>
#include <optional>

namespace ruitvlk::testing {

// The smallest tick count of a day (0 to kTicksPerDay - 1) whose seeding makes draw number n
// (n >= 1, counted from the seeding) one of those that round to 1.0f; nothing when no tick
// count of the day does. About one n in twenty has one.
std::optional<std::uint32_t> ticksForDrawRoundingToOne(std::uint64_t n);

}  // namespace ruitvlk::testing
