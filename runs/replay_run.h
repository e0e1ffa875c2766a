// One run of the program from a fixed clock and a key script: the real cycle over an
// in-memory screen, headless or shown on a display, stopped after a given display pass or
// when the program ends.
#pragma once

#include <atomic>
#include <functional>

#include "console/console.h"
#include "console/display_backend.h"
#include "console/framebuffer.h"
#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "runs/replay_options.h"

namespace ruitvlk::replay {

struct ReplayResult {
  EndReason end = EndReason::Script;
  long passes = 0;  // display passes whose grid drawing finished
  long sweeps = 0;  // sweeps finished
  AutomatonState state;
  Framebuffer screen;
  double seconds = 0;    // wall time of the run
  bool stopped = false;  // the stop flag ended the run early; the state is not the run's end
};

// Sees each display pass as it is about to poll its key: the settings and the grid, and the
// screen as the pass leaves it (blank in an unshown run). It may end the run by throwing
// ProgramEnd.
using KeyPollWatcher =
    std::function<void(long pass, const AutomatonState& state, const Framebuffer& screen)>;

// What a caller inside the process may add to a run: whether it is shown (unshown, the result's
// screen stays blank), a watcher, a display that shows it as it goes (the browser page;
// headless when null), and a flag that ends the run after the pass it is set in (a signal
// handler's; none when null).
struct RunExtras {
  Showing showing = Showing::Screen;
  KeyPollWatcher watcher;
  DisplayBackend* display = nullptr;
  const std::atomic<bool>* stop = nullptr;
};

ReplayResult runReplay(const ReplayOptions& options, const RunExtras& extras = {});

// Runs the program on `console` to its end and fills in `result`: how it ended, the state,
// the last screen (when shown) and the wall time. The observer counts passes and sweeps.
void runToEnd(Console& console, CycleObserver& observer, Showing showing, ReplayResult& result);

}  // namespace ruitvlk::replay
