// The window's keyboard: a KeySource over the SDL event queue, also reporting the quit that
// SIGTERM or SIGHUP asks for as a Close event. nextEvent is called once per display pass, so
// it looks at SDL's queue only every millisecond and otherwise answers at once.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "console/break_request.h"
#include "console/keys.h"
#include "console/sdl_display.h"
#include "console/sdl_key_translator.h"
#include "console/signals.h"
#include "console/time_tally.h"

namespace ruitvlk {

class SdlKeySource final : public KeySource {
 public:
  // The window must stay open (SDL video started) for as long as this lives.
  SdlKeySource(SdlDisplay& window, const BreakRequest& breakRequest,
               const QuitRequest& quitRequest);

  std::optional<KeyEvent> nextEvent() override;
  // Looks at SDL's queue in slices so that a signal ends the wait promptly: a quit as a Close
  // event, a break request (SIGINT) as a Break event.
  std::optional<KeyEvent> waitEvent() override;

  // The looks at SDL's queue of nextEvent so far (not those of a wait).
  const TimeTally& pumps() const { return pumps_; }

 private:
  using Clock = std::chrono::steady_clock;

  std::optional<KeyEvent> takeEvent();
  // Moves every event SDL has queued through the translator. Without `mayWait` it looks only
  // when the presenter is not in SDL at this moment, and else leaves the events for later.
  void drainQueue(bool mayWait);

  std::mutex& sdlMutex_;
  const BreakRequest& breakRequest_;
  const QuitRequest& quitRequest_;
  SdlKeyTranslator translator_;
  std::deque<KeyEvent> events_;
  // The events of one look, fed to the translator once SDL is free again: the translator may
  // call into SDL itself (the full-screen toggle).
  std::vector<SDL_Event> fetched_;
  Clock::time_point lastPump_{};
  TimeTally pumps_;
};

}  // namespace ruitvlk
