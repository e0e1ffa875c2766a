/*
 * Holds the script in two queues: untyped_ in pass order, and typed_ for keys whose pass has come.
 * typeKeysOfPass moves keys from the first to the second, and nextEvent reads only the second.
 */
#include "tools/replay/replay_keys.h"

#include <algorithm>

namespace ruitvlk::replay {

ReplayKeySource::ReplayKeySource(std::vector<ScriptedKey> script) {
  std::stable_sort(script.begin(), script.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.pass < b.pass; });
  untyped_.assign(script.begin(), script.end());
}

void ReplayKeySource::typeKeysOfPass(long pass) {
  while (!untyped_.empty() && untyped_.front().pass <= pass) {
    typed_.push_back(untyped_.front().event);
    untyped_.pop_front();
  }
}

std::optional<KeyEvent> ReplayKeySource::nextEvent() {
  if (typed_.empty()) {
    return std::nullopt;
  }
  KeyEvent event = typed_.front();
  typed_.pop_front();
  return event;
}

std::optional<KeyEvent> ReplayKeySource::waitEvent() {
  if (auto event = nextEvent()) {
    return event;
  }
  if (untyped_.empty()) {
    return std::nullopt;
  }
  // Taken straight out of untyped_, so typeKeysOfPass cannot type the same key again when its pass
  // comes.
  KeyEvent event = untyped_.front().event;
  untyped_.pop_front();
  return event;
}

}  // namespace ruitvlk::replay
