// Hands complete display passes from the program cycle's thread to the window's, which takes
// the newest one: the cycle never waits, and passes the window had no time for drop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "console/framebuffer.h"
#include "window/time_tally.h"

namespace ruitvlk {

class FrameHandoff {
 public:
  // `workArrived` is called, without the handoff's lock, whenever there is something new for
  // take(): it wakes the thread that presents.
  explicit FrameHandoff(std::function<void()> workArrived = {});

  // The cycle's thread: copies the pass in for the presenter. Returns false, having done
  // nothing, when the presenter is taking a pass at this very moment; the caller offers a
  // later pass instead.
  bool offer(const Framebuffer& pass);
  // The cycle's thread: copies the pass in and returns once the presenter has shown it, or
  // at once when the presenter has stopped.
  void showAndWait(const Framebuffer& pass);
  // The pass last taken is to be shown again, whole (the window was uncovered or resized).
  void requestRedraw();
  // Ends every wait of showAndWait() for good; take() finds nothing from now on.
  void stop();

  struct Work {
    // The presenter's to read until its next take().
    const Framebuffer* pass;
    // A redraw: the whole window is to be drawn, not only what a new pass changes.
    bool whole;
  };
  // The presenter's thread: a new pass or a redraw request, if one waits; never waits itself.
  std::optional<Work> take();
  // The presenter's thread: the pass of the last take() is on the screen; showing it took
  // `spent`.
  void shown(std::chrono::steady_clock::duration spent);

  // Any thread: a copy of the pass that the presenter took last, the one the window shows.
  void copyShownPass(Framebuffer& out) const;

  // The passes shown so far and the time that showing them took.
  TimeTally presents() const;

 private:
  std::function<void()> workArrived_;
  void wakePresenter() const;

  mutable std::mutex mutex_;
  std::condition_variable passShown_;
  // Swapped, not copied, when the presenter takes a pass.
  std::unique_ptr<Framebuffer> offered_;
  std::unique_ptr<Framebuffer> taken_;
  bool fresh_ = false;
  bool redraw_ = false;
  bool stopped_ = false;
  // Offers are numbered from 1; showAndWait waits for its number to be shown.
  long offers_ = 0;
  long takenOffer_ = 0;
  long shownOffer_ = 0;
  TimeTally presents_;
};

}  // namespace ruitvlk
