/*
 * Sorts the scripted keys by pass once, then presses them through a cursor that only advances.
 */
#include "app/start_keys.h"

#include <algorithm>
#include <utility>

namespace ruitvlk {

StartKeys::StartKeys(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.pass < b.pass; });
}

void StartKeys::typeDue(long pass, WindowKeyQueue& queue) {
  // The sort lets this stop at the first key of a later pass.
  for (; next_ < keys_.size() && keys_[next_].pass <= pass; ++next_) {
    queue.press(keys_[next_].event);
  }
}

}  // namespace ruitvlk
