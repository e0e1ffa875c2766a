// The replay's keyboard: a key script or a session, each event of which comes at its display
// pass and moment (a key script's all at the key poll), and which a wait takes from.
#pragma once

#include <deque>
#include <vector>

#include "console/keys.h"
#include "session/key_moments.h"

namespace ruitvlk::replay {

// Sorts events into the order in which a run takes them: by pass and moment, those of the same
// pass and moment in their script order.
void sortInTakingOrder(std::vector<ScriptedKey>& script);

class ReplayKeySource final : public KeySource {
 public:
  // Events come in the order of their passes and moments; those of the same pass and moment
  // in their script order.
  // The first `alreadyTaken` of them, in that order, were taken by the run that this one
  // resumes.
  explicit ReplayKeySource(std::vector<ScriptedKey> script, std::size_t alreadyTaken = 0);

  // How many events of the script have been taken so far, those of a resumed run included.
  std::size_t taken() const { return total_ - untaken_.size(); }

  // Display pass `pass` is about to poll the keyboard.
  void passReachesKeyPoll(long pass) { moments_.passReachesKeyPoll(pass); }

  // The next event whose pass and moment have come.
  std::optional<KeyEvent> nextEvent() override;
  // The next event of this wait, or else the next event at all, whatever its pass; nothing
  // once the script is used up.
  std::optional<KeyEvent> waitEvent() override;

 private:
  std::optional<KeyEvent> takeDue();

  std::size_t total_;
  std::deque<ScriptedKey> untaken_;
  KeyMoments moments_;
};

}  // namespace ruitvlk::replay
