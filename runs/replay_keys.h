// The replay's keyboard: a key script or a session, each event of which comes at its display
// pass and moment (a key script's all at the key poll), and which a wait takes from.
#pragma once

#include <memory>
#include <vector>

#include "console/keys.h"
#include "runs/key_log.h"
#include "session/key_moments.h"

namespace ruitvlk::replay {

// Sorts events into the order in which a run takes them: by pass and moment, those of the same
// pass and moment in their script order.
void sortInTakingOrder(std::vector<ScriptedKey>& script);
// A log of a script's events in the order in which a run takes them.
std::unique_ptr<KeyLog> logInTakingOrder(std::vector<ScriptedKey> script,
                                         std::size_t memoryBytes = KeyLog::kDefaultMemoryBytes);

class ReplayKeySource final : public KeySource {
 public:
  // The events of `script`, in taking order, the first `alreadyTaken` of which were taken by
  // the run that this one resumes. The log stays unchanged while this source reads it.
  explicit ReplayKeySource(const KeyLog& script, std::size_t alreadyTaken = 0)
      : untaken_(script, alreadyTaken) {}

  // How many events of the script have been taken so far, those of a resumed run included.
  std::size_t taken() const { return untaken_.position(); }

  // Display pass `pass` is about to poll the keyboard.
  void passReachesKeyPoll(long pass) { moments_.passReachesKeyPoll(pass); }

  // The next event whose pass and moment have come.
  std::optional<KeyEvent> nextEvent() override;
  // The next event of this wait, or else the next event at all, whatever its pass; nothing
  // once the script is used up.
  std::optional<KeyEvent> waitEvent() override;

 private:
  std::optional<KeyEvent> takeDue();

  KeyLog::Reader untaken_;
  KeyMoments moments_;
};

}  // namespace ruitvlk::replay
