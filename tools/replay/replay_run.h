// One headless run of the program: the real cycle over an in-memory screen, a key script and
// a fixed clock, stopped after a given display pass or when the program ends.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/framebuffer.h"
#include "engine/automaton_state.h"
#include "tools/replay/replay_options.h"

namespace ruitvlk::replay {

struct ReplayResult {
  EndReason end = EndReason::Script;
  long passes = 0;  // display passes whose grid drawing finished
  long sweeps = 0;  // sweeps finished
  AutomatonState state;
  Framebuffer screen;
  double seconds = 0;  // wall time of the run
};

// Sees the screen of each display pass as the pass leaves it at its key poll.
using KeyPollWatcher = std::function<void(long pass, const Framebuffer& screen)>;

ReplayResult runReplay(const ReplayOptions& options, const KeyPollWatcher& watcher = {});

}  // namespace ruitvlk::replay
