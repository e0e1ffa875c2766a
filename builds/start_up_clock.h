// The time of day that a program's start-up reads, read once and kept: a recording of the run
// writes down the very reading that seeds the random source.
#pragma once

#include <cstdint>
#include <optional>

#include "builds/clock.h"

namespace ruitvlk {

class StartUpClock {
 public:
  // The local time of day in microseconds since midnight, as at the first call.
  std::int64_t microseconds() {
    if (!reading_) {
      reading_ = localMicrosecondsSinceMidnight();
    }
    return *reading_;
  }

 private:
  std::optional<std::int64_t> reading_;
};

}  // namespace ruitvlk
