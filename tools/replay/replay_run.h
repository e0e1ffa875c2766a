// One headless run of the program: the real cycle over an in-memory screen, a key script and
// a fixed clock, stopped after a given display pass or when the program ends.
#pragma once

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

// Follows a run from inside the process, after the replay's own bookkeeping: sees the settings
// and the grid as each display pass is about to poll its key. It may end the run by throwing
// ProgramEnd.
class PassWatcher {
 public:
  virtual ~PassWatcher() = default;
  virtual void beforeKeyPoll(long pass, const AutomatonState& state) = 0;
};

// What a caller inside the process may add to a run: whether it is shown (unshown, the result's
// screen stays blank) and a watcher.
struct RunExtras {
  Showing showing = Showing::Screen;
  PassWatcher* watcher = nullptr;
};

ReplayResult runReplay(const ReplayOptions& options, const RunExtras& extras = {});

}  // namespace ruitvlk::replay
