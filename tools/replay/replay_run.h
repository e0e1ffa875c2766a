// One headless run of the program: the real cycle over an in-memory screen, a key script and
// a fixed clock, stopped after a given display pass or when the program ends.
#pragma once

#include <functional>

#include "console/console.h"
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

// Sees each display pass as it is about to poll its key: the settings and the grid, and the
// screen as the pass leaves it (blank in an unshown run). It may end the run by throwing
// ProgramEnd.
using KeyPollWatcher =
    std::function<void(long pass, const AutomatonState& state, const Framebuffer& screen)>;

// What a caller inside the process may add to a run: whether it is shown (unshown, the result's
// screen stays blank) and a watcher.
struct RunExtras {
  Showing showing = Showing::Screen;
  KeyPollWatcher watcher;
};

ReplayResult runReplay(const ReplayOptions& options, const RunExtras& extras = {});

}  // namespace ruitvlk::replay
