// One run of the program from a fixed clock and a key script: the real cycle over an
// in-memory screen, headless or shown on a display, stopped after a given display pass or
// when the program ends.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "console/console.h"
#include "console/display_backend.h"
#include "console/framebuffer.h"
#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "runs/key_log.h"
#include "runs/replay_options.h"

namespace ruitvlk::replay {

struct ReplayResult {
  EndReason end = EndReason::Script;
  long passes = 0;  // display passes whose grid drawing finished
  long sweeps = 0;  // sweeps finished
  Automaton state;
  Framebuffer screen;
  double seconds = 0;    // wall time of the run
  bool stopped = false;  // the stop flag ended the run early; the state is not the run's end
};

// Sees each display pass as it is about to poll its key: the settings and the grid, and the
// screen as the pass leaves it (blank in an unshown run). It may end the run by throwing
// ProgramEnd.
using KeyPollWatcher =
    std::function<void(long pass, const Automaton& state, const Framebuffer& screen)>;

// Everything a run's continuation depends on at the key poll of one display pass: where the
// cycle stands, the automaton state, the random generator, the keys queued and not yet taken,
// the break request, and how many of the script's events (in pass and moment order) the
// keyboard had taken. A run resumed from it goes on exactly as the run it was taken from.
struct ResumePoint {
  KeyPollPoint at;
  Automaton state;
  std::uint32_t random = 0;
  std::vector<KeyValue> queued;
  bool breakPending = false;
  std::size_t keysTaken = 0;
};

// The point of a run at the key poll of `at`: what `console`, `state` and `random` hold, the
// break request, and the count of events taken so far.
ResumePoint pointOfRun(KeyPollPoint at, const Console& console, const Automaton& state,
                       const RandomSource& random, bool breakPending, std::size_t keysTaken);
// Puts `point`'s state, random generator and queued keys back into a run about to resume.
void restorePoint(const ResumePoint& point, Console& console, Automaton& state,
                  RandomSource& random);

// Offered every key poll of a run; takes the resume points it wants. It may end the run by
// throwing ProgramEnd.
class ResumePointTaker {
 public:
  virtual ~ResumePointTaker() = default;
  // Whether the point of display pass `pass` is wanted: asked before it is made.
  virtual bool wants(long pass) = 0;
  virtual void take(const ResumePoint& point) = 0;
};

// What a caller inside the process may add to a run: whether it is shown (unshown, the result's
// screen stays blank), a watcher, a display that shows it as it goes (the browser page;
// headless when null), a flag that ends the run after the pass it is set in (a signal
// handler's; none when null), a point to resume from instead of starting up, a taker of
// points, and the key events in taking order in the place of the options' key script (a
// time line's, read from its log as the run goes).
struct RunExtras {
  Showing showing = Showing::Screen;
  KeyPollWatcher watcher;
  DisplayBackend* display = nullptr;
  const ResumePoint* from = nullptr;
  ResumePointTaker* taker = nullptr;
  const std::atomic<bool>* stop = nullptr;
  const KeyLog* keys = nullptr;
};

ReplayResult runReplay(const ReplayOptions& options, const RunExtras& extras = {});

// Runs the program on `console` to its end and fills in `result`: how it ended, the state,
// the last screen (when shown) and the wall time. The observer counts passes and sweeps.
// Resumed from `from` when not null.
void runToEnd(Console& console, CycleObserver& observer, Showing showing, ReplayResult& result,
              const ResumePoint* from = nullptr);

}  // namespace ruitvlk::replay
