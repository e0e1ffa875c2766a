// One run of the program from a fixed clock and a key script: the real cycle over an
// in-memory screen, headless or shown on a display, stopped after a given display pass or
// when the program ends.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/display_backend.h"
#include "console/framebuffer.h"
#include "engine/automaton_state.h"
#include "tools/replay/replay_options.h"
#include "ui/program_cycle.h"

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

// Headless.
ReplayResult runReplay(const ReplayOptions& options, const KeyPollWatcher& watcher = {});
// Shown on `display` as it goes (the browser page).
ReplayResult runReplay(const ReplayOptions& options, DisplayBackend& display,
                       const KeyPollWatcher& watcher = {});

// Runs the program on `console` to its end and fills in `result`: how it ended, the state,
// the last screen and the wall time. The observer counts the passes and sweeps into it.
void runToEnd(Console& console, CycleObserver& observer, ReplayResult& result);

}  // namespace ruitvlk::replay
