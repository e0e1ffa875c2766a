// What a live front end adds to the program cycle, in the window and on the page: at each key
// poll the hold (which may stand the run still there, and hands the time line the run's point
// when it wants one) and the session written down. The front end's own steps come before the
// hold (the page's pace) and after the poll is written down (the window's start keys).
#pragma once

#include <functional>
#include <utility>

#include "console/break_request.h"
#include "console/console.h"
#include "console/random_source.h"
#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "runs/held_run.h"
#include "runs/session_timeline.h"
#include "session/session_recorder.h"

namespace ruitvlk {

class LiveRunObserver final : public CycleObserver {
 public:
  // The run that the points are made of, and where they and the keys go.
  struct Parts {
    HeldRun& held;
    SessionRecorder& recorder;
    const replay::SessionTimeline& timeline;
    const Console& console;
    const Automaton& state;
    const RandomSource& random;
    const BreakRequest& breakRequest;
  };
  using PassStep = std::function<void(long pass)>;

  explicit LiveRunObserver(Parts parts, PassStep beforeHold = {}, PassStep afterRecorded = {})
      : parts_(parts),
        beforeHold_(std::move(beforeHold)),
        afterRecorded_(std::move(afterRecorded)) {}

  void beforeKeyPoll(long pass) override;
  void afterPass(long pass) override { parts_.recorder.afterPass(pass); }
  void afterSweep(long sweeps) override { sweeps_ = sweeps; }

  // The run goes on from `point`: its counts go on from there.
  void resumeFrom(const replay::ResumePoint& point);

  // The last display pass that reached its key poll, and the sweeps done.
  long passes() const { return passes_; }
  long sweeps() const { return sweeps_; }

 private:
  Parts parts_;
  PassStep beforeHold_;
  PassStep afterRecorded_;
  long passes_ = 0;
  long sweeps_ = 0;
};

}  // namespace ruitvlk
