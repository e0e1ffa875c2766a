// The time of day as the replay tool and the session files write it: HH:MM:SS.CC, in whole
// hundredths of a second, the resolution of the first build's clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ruitvlk {

// Microseconds since midnight; nothing unless the text is exactly HH:MM:SS.CC of a real time.
std::optional<std::int64_t> parseClock(std::string_view text);

// The hundredths of a time of day, rounded down, as HH:MM:SS.CC.
std::string clockText(std::int64_t microseconds);

}  // namespace ruitvlk
