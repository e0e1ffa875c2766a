// The keys that a window program's command line types (--rule, --keys): each at the key poll
// of its display pass, pressed into the window's key queue as if typed there, so that the
// recorder writes them down like any key and the session replays the same run.
#pragma once

#include <cstddef>
#include <vector>

#include "session/key_tokens.h"
#include "window/window_key_queue.h"

namespace ruitvlk {

class StartKeys {
 public:
  explicit StartKeys(std::vector<ScriptedKey> keys);

  // Display pass `pass` is about to poll the keyboard: presses the keys of every pass up to
  // it not yet pressed. Each key is pressed once, so a run that goes on from an earlier pass
  // (the time keys' Insert) does not type them again.
  void typeDue(long pass, WindowKeyQueue& queue);

 private:
  std::vector<ScriptedKey> keys_;  // by pass, those of one pass in script order
  std::size_t next_ = 0;
};

}  // namespace ruitvlk
