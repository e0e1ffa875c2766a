#include "console/sdl_keys.h"

#include <SDL.h>

#include <array>
#include <thread>

namespace ruitvlk {

namespace {

// Keys typed during a pass still arrive within a few milliseconds, while tens of thousands of
// passes a second each pay only for a clock reading.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
// A wait looks at the queue this often, and lets the presenter into SDL in between.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

}  // namespace

SdlKeySource::SdlKeySource(SdlDisplay& window, const BreakRequest& breakRequest,
                           const QuitRequest& quitRequest)
    : sdlMutex_(window.sdlMutex()),
      breakRequest_(breakRequest),
      quitRequest_(quitRequest),
      translator_(window) {
  const std::lock_guard lock(sdlMutex_);
  SDL_StartTextInput();
}

std::optional<KeyEvent> SdlKeySource::nextEvent() {
  if (events_.empty()) {
    const Clock::time_point now = Clock::now();
    if (now - lastPump_ >= kPumpInterval) {
      lastPump_ = now;
      drainQueue(/*mayWait=*/false);
      pumps_.add(Clock::now() - now);
    }
  }
  return takeEvent();
}

std::optional<KeyEvent> SdlKeySource::waitEvent() {
  for (;;) {
    drainQueue(/*mayWait=*/true);
    if (auto event = takeEvent()) {
      return event;
    }
    if (breakRequest_.pending()) {
      return breakEvent();
    }
    std::this_thread::sleep_for(kWaitSlice);
  }
}

std::optional<KeyEvent> SdlKeySource::takeEvent() {
  if (quitRequest_.pending()) {
    return closeEvent();
  }
  if (events_.empty()) {
    return std::nullopt;
  }
  KeyEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

void SdlKeySource::drainQueue(bool mayWait) {
  {
    std::unique_lock lock(sdlMutex_, std::defer_lock);
    if (mayWait) {
      lock.lock();
    } else if (!lock.try_lock()) {
      return;
    }
    SDL_PumpEvents();
    std::array<SDL_Event, 32> batch;
    int count = 0;
    while ((count = SDL_PeepEvents(batch.data(), static_cast<int>(batch.size()), SDL_GETEVENT,
                                   SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
      fetched_.insert(fetched_.end(), batch.begin(), batch.begin() + count);
    }
  }
  for (const SDL_Event& event : fetched_) {
    translator_.feed(event, events_);
  }
  fetched_.clear();
  translator_.flush(events_);
}

}  // namespace ruitvlk
