/*
 * Takes each key poll through a fixed order: early step, hold, recorder, late step.
 */
#include "runs/live_run_observer.h"

#include "runs/replay_run.h"

namespace ruitvlk {

void LiveRunObserver::beforeKeyPoll(long pass) {
  if (beforeHold_) {
    beforeHold_(pass);
  }
  passes_ = pass;
  parts_.held.keyPoll(pass, parts_.console.screen().framebuffer(), [&] {
    return replay::pointOfRun({pass, sweeps_}, parts_.console, parts_.state, parts_.random,
                              parts_.breakRequest.pending(), parts_.timeline.keys().size());
  });
  // A BranchRequest thrown by the hold skips this, so a poll left for a branch is not recorded.
  parts_.recorder.beforeKeyPoll(pass);
  if (afterRecorded_) {
    afterRecorded_(pass);
  }
}

void LiveRunObserver::resumeFrom(const replay::ResumePoint& point) {
  passes_ = point.at.pass;
  sweeps_ = point.at.sweeps;
}

}  // namespace ruitvlk
