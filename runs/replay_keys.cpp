#include "runs/replay_keys.h"

#include <algorithm>

namespace ruitvlk::replay {

void sortInTakingOrder(std::vector<ScriptedKey>& script) {
  std::stable_sort(script.begin(), script.end(), [](const ScriptedKey& a, const ScriptedKey& b) {
    return a.pass != b.pass ? a.pass < b.pass : a.moment < b.moment;
  });
}

ReplayKeySource::ReplayKeySource(std::vector<ScriptedKey> script, std::size_t alreadyTaken)
    : total_(script.size()) {
  // A session lists them so, but for a break by signal, written at the end though it came
  // at the key poll.
  sortInTakingOrder(script);
  untaken_.assign(script.begin() + static_cast<std::ptrdiff_t>(std::min(alreadyTaken, total_)),
                  script.end());
}

std::optional<KeyEvent> ReplayKeySource::takeDue() {
  if (untaken_.empty()) {
    return std::nullopt;
  }
  const ScriptedKey& next = untaken_.front();
  const bool due = next.pass < moments_.pass() ||
                   (next.pass == moments_.pass() && next.moment <= moments_.moment());
  if (!due) {
    return std::nullopt;
  }
  KeyEvent event = next.event;
  untaken_.pop_front();
  return event;
}

std::optional<KeyEvent> ReplayKeySource::nextEvent() {
  std::optional<KeyEvent> event = takeDue();
  if (!event) {
    moments_.lookEnded();
  }
  return event;
}

std::optional<KeyEvent> ReplayKeySource::waitEvent() {
  moments_.waitBegins();
  std::optional<KeyEvent> event = takeDue();
  if (!event && !untaken_.empty()) {
    event = untaken_.front().event;
    untaken_.pop_front();
  }
  moments_.waitEnded();
  return event;
}

}  // namespace ruitvlk::replay
