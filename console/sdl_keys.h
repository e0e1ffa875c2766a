// The window's keyboard: a KeySource over the SDL event queue, also reporting the quit that
// SIGTERM or SIGHUP asks for as a Close event. nextEvent is called once per display pass, so
// it looks at SDL's queue only every millisecond and otherwise answers at once.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "console/break_request.h"
#include "console/keys.h"
#include "console/sdl_key_translator.h"
#include "console/sdl_time_tally.h"
#include "console/sdl_window_control.h"
#include "console/signals.h"

namespace ruitvlk {

class SdlKeySource final : public KeySource {
 public:
  // SDL video must be started (by SdlDisplay::open) before and for as long as this lives.
  SdlKeySource(WindowControl& window, const BreakRequest& breakRequest,
               const QuitRequest& quitRequest);

  std::optional<KeyEvent> nextEvent() override;
  // Waits in slices so that a signal ends the wait promptly: a quit as a Close event, a break
  // request (SIGINT) as a Break event.
  std::optional<KeyEvent> waitEvent() override;

  // The looks at SDL's queue of nextEvent so far (not those of a wait).
  const SdlTimeTally& pumps() const { return pumps_; }

 private:
  using Clock = std::chrono::steady_clock;

  std::optional<KeyEvent> takeEvent();
  // Moves every event SDL has queued through the translator.
  void drainQueue();

  const BreakRequest& breakRequest_;
  const QuitRequest& quitRequest_;
  SdlKeyTranslator translator_;
  std::deque<KeyEvent> events_;
  Clock::time_point lastPump_{};
  SdlTimeTally pumps_;
};

}  // namespace ruitvlk
