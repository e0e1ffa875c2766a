// The replay's keyboard: a key script or a session, each event of which comes at its display
// pass and moment (a key script's all at the key poll), and which a wait takes from.
#pragma once

#include <deque>
#include <vector>

#include "console/keys.h"
#include "session/key_moments.h"

namespace ruitvlk::replay {

class ReplayKeySource final : public KeySource {
 public:
  // Events come in the order of their passes and moments; those of the same pass and moment
  // in their script order.
  explicit ReplayKeySource(std::vector<ScriptedKey> script);

  // Display pass `pass` is about to poll the keyboard.
  void passReachesKeyPoll(long pass) { moments_.passReachesKeyPoll(pass); }

  // The next event whose pass and moment have come.
  std::optional<KeyEvent> nextEvent() override;
  // The next event of this wait, or else the next event at all, whatever its pass; nothing
  // once the script is used up.
  std::optional<KeyEvent> waitEvent() override;

 private:
  std::optional<KeyEvent> takeDue();

  std::deque<ScriptedKey> untaken_;
  KeyMoments moments_;
};

}  // namespace ruitvlk::replay
