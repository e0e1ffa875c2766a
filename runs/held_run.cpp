#include "runs/held_run.h"

#include <algorithm>

namespace ruitvlk {

HeldRun::HeldRun(Parts parts, Pace pace) : parts_(std::move(parts)), pace_(pace) {
  updateTitle();
}

void HeldRun::keyPoll(long pass, const Framebuffer& live,
                      const std::function<replay::ResumePoint()>& point) {
  parts_.timeline.reachKeyPoll(pass, point);
  if (holdAtNextPoll_) {
    holdAtNextPoll_ = false;
    hold(live, false, std::nullopt);
    return;
  }
  takeKeys(live, false);
}

void HeldRun::keyInPause(const Framebuffer& live) {
  takeKeys(live, true);
}

void HeldRun::takeKeys(const Framebuffer& live, bool inPause) {
  while (const std::optional<TimeKey> key = parts_.keys.takeTimeKey()) {
    if (*key == TimeKey::Slower || *key == TimeKey::Faster) {
      changePace(*key);
    } else if (*key == TimeKey::Hold || passesOf(*key) < 0 || *key == TimeKey::First ||
               *key == TimeKey::GoTo) {
      // A step back, to the first pass or to a chosen one holds the run first.
      hold(live, inPause, *key == TimeKey::Hold ? std::nullopt : key);
      return;
    }
  }
}

void HeldRun::hold(const Framebuffer& live, bool inPause, std::optional<TimeKey> first) {
  held_ = parts_.timeline.lastPass();
  // A display that shows only some passes (the page's) may not have shown this one.
  parts_.display.showNow(live);
  bool holding = first ? act(*first, live, inPause) : true;
  updateTitle();
  while (holding) {
    const std::optional<TimeKey> key = parts_.keys.waitTimeKey();
    holding = key && act(*key, live, inPause);
    updateTitle();
  }
  // The run goes on where it stood, and its own screen comes back.
  if (*held_ != parts_.timeline.lastPass()) {
    parts_.display.showNow(live);
  }
  held_.reset();
  updateTitle();
}

bool HeldRun::act(TimeKey key, const Framebuffer& live, bool inPause) {
  const long liveEnd = parts_.timeline.lastPass();
  switch (key) {
    case TimeKey::Hold:
      return false;
    case TimeKey::First:
      held_ = std::min(1L, liveEnd);
      break;
    case TimeKey::LiveEnd:
      held_ = liveEnd;
      break;
    case TimeKey::GoTo:
      held_ = std::clamp(parts_.keys.goToPass(), std::min(1L, liveEnd), liveEnd);
      break;
    case TimeKey::Branch:
      if (*held_ < liveEnd) {
        // The run goes on from the held pass: no longer held.
        BranchRequest branch{parts_.timeline.branchAt(*held_)};
        held_.reset();
        updateTitle();
        throw branch;
      }
      return false;
    case TimeKey::Slower:
    case TimeKey::Faster:
      changePace(key);
      return true;
    default: {
      const long step = passesOf(key);
      if (step > 0 && *held_ == liveEnd) {
        // Past the live end the program runs one more pass; in its pause it has none to run.
        holdAtNextPoll_ = !inPause;
        return inPause;
      }
      held_ = std::clamp(*held_ + step, std::min(1L, liveEnd), liveEnd);
      break;
    }
  }
  showHeld(live);
  return true;
}

void HeldRun::showHeld(const Framebuffer& live) {
  if (*held_ == parts_.timeline.lastPass()) {
    parts_.display.showNow(live);
  } else {
    parts_.display.showNow(parts_.timeline.passAt(*held_).screen);
  }
}

void HeldRun::changePace(TimeKey key) {
  if (key == TimeKey::Slower) {
    pace_.slower();
  } else {
    pace_.faster();
  }
  parts_.paceChanged(pace_.rate());
  updateTitle();
}

void HeldRun::updateTitle() {
  std::string title;
  if (held_) {
    title = "held at pass " + std::to_string(*held_) + " of " +
            std::to_string(parts_.timeline.lastPass()) + " - ";
  }
  if (held_ || pace_.rate()) {
    title += pace_.text();
  }
  parts_.showTitle(title);
}

}  // namespace ruitvlk
