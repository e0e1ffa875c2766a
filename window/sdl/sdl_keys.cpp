#include "window/sdl/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <span>
#include <thread>

namespace ruitvlk {

namespace {

// A pump costs some microseconds, too much for each of tens of thousands of passes a second.
// Under X11 a key wakes a pump at once; this pump catches what the X connection does not
// show, and all events of other video drivers.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
// A wait looks at the queue this often, and lets the presenter into SDL in between.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);
// A held run looks at the queue more often: a held step key scrubs at its repeat rate.
constexpr auto kHeldSlice = std::chrono::milliseconds(2);

}  // namespace

SdlKeySource::SdlKeySource(SdlDisplay& window, const BreakRequest& breakRequest,
                           const QuitRequest& quitRequest)
    : window_(window),
      sdlMutex_(window.sdlMutex()),
      breakRequest_(breakRequest),
      quitRequest_(quitRequest),
      translator_(window) {
  const std::lock_guard lock(sdlMutex_);
  SDL_StartTextInput();
  xEvents_ = X11EventWatch::forWindow(window.sdlWindow());
}

std::optional<KeyEvent> SdlKeySource::nextEvent() {
  const Clock::time_point start = Clock::now();
  if (events_.empty()) {
    const bool due = start - lastPump_ >= kPumpInterval;
    if (drainQueue(due ? Pump::IfSdlFree : Pump::IfXEventsWaiting)) {
      lastPump_ = start;
      pumps_.add(Clock::now() - start);
    }
  }
  std::optional<KeyEvent> event = takeEvent();
  calls_.add(Clock::now() - start);
  return event;
}

std::optional<KeyEvent> SdlKeySource::waitEvent() {
  for (;;) {
    drainQueue(Pump::WaitingForSdl);
    if (!timeKeys_.empty() && keyInPause_) {
      keyInPause_();
    }
    if (auto event = takeEvent()) {
      return event;
    }
    if (breakRequest_.pending()) {
      return breakEvent();
    }
    std::this_thread::sleep_for(kWaitSlice);
  }
}

void SdlKeySource::takeTimeKeys(std::function<void()> keyInPause) {
  translator_.takeTimeKeys(timeKeys_);
  keyInPause_ = std::move(keyInPause);
}

std::optional<TimeKey> SdlKeySource::takeTimeKey() {
  if (timeKeys_.empty()) {
    return std::nullopt;
  }
  const TimeKey key = timeKeys_.front();
  timeKeys_.pop_front();
  return key;
}

std::optional<TimeKey> SdlKeySource::waitTimeKey() {
  for (;;) {
    drainQueue(Pump::WaitingForSdl);
    if (std::optional<TimeKey> key = takeTimeKey()) {
      return key;
    }
    const X11ConnectionGuard* guard = window_.connectionGuard();
    const bool ending = std::any_of(events_.begin(), events_.end(), [](const KeyEvent& event) {
      return event.kind == KeyEvent::Kind::Close || event.kind == KeyEvent::Kind::Break;
    });
    if (ending || breakRequest_.pending() || quitRequest_.pending() ||
        (guard != nullptr && guard->windowGone())) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kHeldSlice);
  }
}

std::optional<KeyEvent> SdlKeySource::takeEvent() {
  const X11ConnectionGuard* guard = window_.connectionGuard();
  if (quitRequest_.pending() || (guard != nullptr && guard->windowGone())) {
    return closeEvent();
  }
  if (events_.empty()) {
    return std::nullopt;
  }
  KeyEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

bool SdlKeySource::drainQueue(Pump pump) {
  {
    std::unique_lock lock(sdlMutex_, std::defer_lock);
    if (pump == Pump::WaitingForSdl) {
      lock.lock();
    } else if (!lock.try_lock()) {
      return false;
    }
    if (pump == Pump::IfXEventsWaiting &&
        !(xEvents_ && (xEvents_->socketReadable() || window_.presentsDone() != presentsSeen_))) {
      return false;
    }
    SDL_PumpEvents();
    presentsSeen_ = window_.presentsDone();
    if (xEvents_) {
      xEvents_->pumped();
    }
    std::array<SDL_Event, 32> batch;
    int count = 0;
    while ((count = SDL_PeepEvents(batch.data(), static_cast<int>(batch.size()), SDL_GETEVENT,
                                   SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
      for (const SDL_Event& event : std::span(batch.data(), static_cast<std::size_t>(count))) {
        // A raw window-system event is only looked at for the window's destruction, and at
        // once: SDL keeps its message only until its next look at the queue.
        if (event.type != SDL_SYSWMEVENT) {
          fetched_.push_back(event);
        } else if (X11ConnectionGuard* guard = window_.connectionGuard()) {
          guard->look(event);
        }
      }
    }
  }
  for (const SDL_Event& event : fetched_) {
    translator_.feed(event, events_);
  }
  fetched_.clear();
  translator_.flush(events_);
  return true;
}

}  // namespace ruitvlk
