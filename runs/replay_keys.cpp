/*
 * Puts scripted keys in taking order and hands them out as the run reaches their pass and moment.
 * Both ways of taking look only at the head of the log, so one event out of order would hold up
 * those behind it.
 */
#include "runs/replay_keys.h"

#include <algorithm>

namespace ruitvlk::replay {

void sortInTakingOrder(std::vector<ScriptedKey>& script) {
  std::stable_sort(script.begin(), script.end(), [](const ScriptedKey& a, const ScriptedKey& b) {
    return a.pass != b.pass ? a.pass < b.pass : a.moment < b.moment;
  });
}

std::unique_ptr<KeyLog> logInTakingOrder(std::vector<ScriptedKey> script, std::size_t memoryBytes) {
  // A session lists them so, but for a break by signal, written at the end though it came
  // at the key poll.
  sortInTakingOrder(script);
  auto log = std::make_unique<KeyLog>(memoryBytes);
  for (const ScriptedKey& key : script) {
    log->push(key);
  }
  return log;
}

std::optional<KeyEvent> ReplayKeySource::takeDue() {
  const ScriptedKey* next = untaken_.peek();
  if (next == nullptr) {
    return std::nullopt;
  }
  // An event whose pass has gone by is still due, so a key of pass 3 left untaken then comes at
  // pass 4.
  const bool due = next->pass < moments_.pass() ||
                   (next->pass == moments_.pass() && next->moment <= moments_.moment());
  if (!due) {
    return std::nullopt;
  }
  KeyEvent event = next->event;
  untaken_.advance();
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
  if (!event) {
    // A wait does not block: with nothing due at pass 5, it takes a key of pass 9 early.
    if (const ScriptedKey* next = untaken_.peek()) {
      event = next->event;
      untaken_.advance();
    }
  }
  moments_.waitEnded();
  return event;
}

}  // namespace ruitvlk::replay
