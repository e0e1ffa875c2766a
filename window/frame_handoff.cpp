/*
 * Passes frames between two threads through two buffers: the cycle copies into one while the
 * presenter reads the other, and take() swaps them under the lock. Offer numbers follow a pass
 * from offer through take() to shown(), which is what showAndWait() waits on.
 */
#include "window/frame_handoff.h"

#include <utility>

namespace ruitvlk {

FrameHandoff::FrameHandoff(std::function<void()> workArrived)
    : workArrived_(std::move(workArrived)),
      offered_(std::make_unique<Framebuffer>()),
      taken_(std::make_unique<Framebuffer>()) {}

void FrameHandoff::wakePresenter() const {
  if (workArrived_) {
    workArrived_();
  }
}

bool FrameHandoff::offer(const Framebuffer& pass) {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    return false;
  }
  *offered_ = pass;
  fresh_ = true;
  ++offers_;
  lock.unlock();
  wakePresenter();
  return true;
}

void FrameHandoff::showAndWait(const Framebuffer& pass) {
  std::unique_lock lock(mutex_);
  *offered_ = pass;
  fresh_ = true;
  const long offer = ++offers_;
  lock.unlock();
  wakePresenter();
  lock.lock();
  // The condition is checked under the lock before sleeping, so a pass shown between the unlock
  // and here is not missed.
  passShown_.wait(lock, [&] { return shownOffer_ >= offer || stopped_; });
}

void FrameHandoff::requestRedraw() {
  {
    const std::lock_guard lock(mutex_);
    redraw_ = true;
  }
  wakePresenter();
}

void FrameHandoff::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  passShown_.notify_all();
}

std::optional<FrameHandoff::Work> FrameHandoff::take() {
  const std::lock_guard lock(mutex_);
  if (stopped_ || !(fresh_ || redraw_)) {
    return std::nullopt;
  }
  // A redraw alone must not swap, since the other buffer then holds an older pass.
  if (fresh_) {
    std::swap(offered_, taken_);
    takenOffer_ = offers_;
  }
  const Work work{taken_.get(), redraw_};
  fresh_ = false;
  redraw_ = false;
  return work;
}

void FrameHandoff::shown(std::chrono::steady_clock::duration spent) {
  {
    const std::lock_guard lock(mutex_);
    // Marks the pass taken, not the newest offered: if 5 was taken and 6 came during drawing, a
    // waiter for 6 goes on waiting.
    shownOffer_ = takenOffer_;
    presents_.add(spent);
  }
  passShown_.notify_all();
}

void FrameHandoff::copyShownPass(Framebuffer& out) const {
  // The presenter only reads the taken pass, and swaps it only under the lock.
  const std::lock_guard lock(mutex_);
  out = *taken_;
}

TimeTally FrameHandoff::presents() const {
  const std::lock_guard lock(mutex_);
  return presents_;
}

}  // namespace ruitvlk
