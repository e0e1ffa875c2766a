#include "app/start_keys.h"

#include <algorithm>
#include <utility>

#include "builds/clock.h"

namespace ruitvlk {

StartKeys::StartKeys(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.pass < b.pass; });
}

void StartKeys::typeDue(long pass, WindowKeyQueue& queue) {
  for (; next_ < keys_.size() && keys_[next_].pass <= pass; ++next_) {
    queue.press(keys_[next_].event);
  }
}

std::int64_t firstMicrosecondOfTicks(std::uint32_t ticks) {
  // The tick count grows with the time of day: the first microsecond that reaches `ticks`.
  std::int64_t low = 0;
  std::int64_t high = kMicrosecondsPerDay - 1;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (ticksSinceMidnight(middle) < ticks) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace ruitvlk
