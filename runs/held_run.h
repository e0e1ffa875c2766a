// What the time keys do to a live run, in the window and on the page: the pace, and the hold.
// A hold stops the run at a key poll (or in the program's own pause), as if the machine stood
// still there; while held the front end shows any pass of the session exactly as it was, from
// the session's time line, and the run goes on where it stood, or one pass further, or from
// the held pass on (a branch). The program never sees any of it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/display_backend.h"
#include "console/framebuffer.h"
#include "runs/session_timeline.h"
#include "runs/time_keys.h"

namespace ruitvlk {

// The front end's time keys.
class TimeKeyInput {
 public:
  virtual ~TimeKeyInput() = default;
  // A time key pressed since the last look, if any. Never waits.
  virtual std::optional<TimeKey> takeTimeKey() = 0;
  // Waits for the next time key, keeping the program's keys for the run to take once it goes
  // on. Nothing when the run must go on at once to end: the window closed, a quit or a break.
  virtual std::optional<TimeKey> waitTimeKey() = 0;
  // The pass that the TimeKey::GoTo just taken goes to; a front end that sends none keeps
  // this one.
  virtual long goToPass() { return 0; }
};

// Thrown out of the program cycle to go on from an earlier pass: the run is to resume from
// `point`, the time line having forgotten what came after it.
struct BranchRequest {
  replay::ResumePoint point;
};

class HeldRun {
 public:
  struct Parts {
    replay::SessionTimeline& timeline;
    TimeKeyInput& keys;
    DisplayBackend& display;
    // What the window's title (or the page's time line) adds after the program's name; empty
    // for nothing.
    std::function<void(const std::string&)> showTitle;
    // The pace changed: a rate a second, or nothing for flat out. The display keeps to it.
    std::function<void(std::optional<int>)> paceChanged;
  };
  HeldRun(Parts parts, Pace pace);

  // The live run's display pass `pass` has reached its key poll with `live` on the screen:
  // feeds the time line, and acts on the time keys pressed
  // since the last one. May hold the run here, and throw BranchRequest.
  void keyPoll(long pass, const Framebuffer& live,
               const std::function<replay::ResumePoint()>& point);
  // A time key came while the program waits in its pause, with `live` on the screen.
  void keyInPause(const Framebuffer& live);

  // The held pass; nothing while the run goes on.
  std::optional<long> heldPass() const { return held_; }

 private:
  // Acts on the time keys pressed while the run went on.
  void takeKeys(const Framebuffer& live, bool inPause);
  // Holds until resumed; `first`, when given, is the key that held the run.
  void hold(const Framebuffer& live, bool inPause, std::optional<TimeKey> first);
  // Acts on one key while held; false when the run is to go on.
  bool act(TimeKey key, const Framebuffer& live, bool inPause);
  void showHeld(const Framebuffer& live);
  void changePace(TimeKey key);
  void updateTitle();

  Parts parts_;
  Pace pace_;
  std::optional<long> held_;
  // Held at the live end, a step forward runs one pass and holds again.
  bool holdAtNextPoll_ = false;
};

}  // namespace ruitvlk
