#include "console/sdl_keys.h"

#include <SDL.h>

#include <array>

namespace ruitvlk {

namespace {

// Keys typed during a pass still arrive within a few milliseconds, while tens of thousands of
// passes a second each pay only for a clock reading.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
constexpr int kWaitSliceMilliseconds = 50;

}  // namespace

SdlKeySource::SdlKeySource(WindowControl& window, const BreakRequest& breakRequest,
                           const QuitRequest& quitRequest)
    : breakRequest_(breakRequest), quitRequest_(quitRequest), translator_(window) {
  SDL_StartTextInput();
}

std::optional<KeyEvent> SdlKeySource::nextEvent() {
  if (events_.empty()) {
    const Clock::time_point now = Clock::now();
    if (now - lastPump_ >= kPumpInterval) {
      lastPump_ = now;
      drainQueue();
      pumps_.add(Clock::now() - now);
    }
  }
  return takeEvent();
}

std::optional<KeyEvent> SdlKeySource::waitEvent() {
  for (;;) {
    drainQueue();
    if (auto event = takeEvent()) {
      return event;
    }
    if (breakRequest_.pending()) {
      return breakEvent();
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kWaitSliceMilliseconds) == 1) {
      translator_.feed(event, events_);
    }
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

void SdlKeySource::drainQueue() {
  SDL_PumpEvents();
  std::array<SDL_Event, 32> batch;
  int count = 0;
  while ((count = SDL_PeepEvents(batch.data(), static_cast<int>(batch.size()), SDL_GETEVENT,
                                 SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
    for (int i = 0; i < count; ++i) {
      translator_.feed(batch[i], events_);
    }
  }
  translator_.flush(events_);
}

}  // namespace ruitvlk
