// The replay's keyboard: a key script whose tokens are typed just before the key poll of
// their display pass, and which a wait for a key takes from, token by token.
#pragma once

#include <deque>
#include <vector>

#include "console/keys.h"
#include "tools/replay/replay_options.h"

namespace ruitvlk::replay {

class ReplayKeySource final : public KeySource {
 public:
  // Tokens are typed in pass order; tokens of the same pass in their script order.
  explicit ReplayKeySource(std::vector<ScriptedKey> script);

  // Types every token not yet typed whose pass is `pass` or earlier.
  void typeKeysOfPass(long pass);

  std::optional<KeyEvent> nextEvent() override;
  // A wait takes the next token not yet typed, whatever its pass; nothing once the script
  // is used up.
  std::optional<KeyEvent> waitEvent() override;

 private:
  std::deque<ScriptedKey> untyped_;
  std::deque<KeyEvent> typed_;
};

}  // namespace ruitvlk::replay
