// The window's keyboard: a KeySource over the SDL event queue, also reporting the quit that
// SIGTERM or SIGHUP asks for as a Close event. nextEvent is called once per display pass, so
// it pumps SDL's queue only when the X connection has events waiting, or else every
// millisecond, and otherwise answers at once.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "console/break_request.h"
#include "console/keys.h"
#include "window/held_run.h"
#include "window/sdl/sdl_display.h"
#include "window/sdl/sdl_key_translator.h"
#include "window/sdl/sdl_x11_events.h"
#include "window/signals.h"
#include "window/time_tally.h"

namespace ruitvlk {

class SdlKeySource final : public KeySource, public TimeKeyInput {
 public:
  // The window must stay open (SDL video started) for as long as this lives.
  SdlKeySource(SdlDisplay& window, const BreakRequest& breakRequest,
               const QuitRequest& quitRequest);

  std::optional<KeyEvent> nextEvent() override;
  // Looks at SDL's queue in slices so that a signal ends the wait promptly: a quit as a Close
  // event, a break request (SIGINT) as a Break event. A time key pressed meanwhile is handed
  // to `keyInPause`, when set.
  std::optional<KeyEvent> waitEvent() override;

  // The time keys are the window's from now on.
  void takeTimeKeys(std::function<void()> keyInPause);
  std::optional<TimeKey> takeTimeKey() override;
  std::optional<TimeKey> waitTimeKey() override;

  // The nextEvent calls so far, and what they took in all.
  const TimeTally& calls() const { return calls_; }
  // The pumps of SDL's queue among those calls (not those of a wait).
  const TimeTally& pumps() const { return pumps_; }

 private:
  using Clock = std::chrono::steady_clock;

  enum class Pump {
    WaitingForSdl,
    IfSdlFree,
    // And only if the X connection has had something to read, or a present may have read
    // events off it.
    IfXEventsWaiting,
  };

  std::optional<KeyEvent> takeEvent();
  // Moves every event SDL has queued through the translator. Unless `pump` waits for SDL, it
  // pumps only when the presenter is not in SDL at this moment, and else leaves the events for
  // later. True if it pumped.
  bool drainQueue(Pump pump);

  SdlDisplay& window_;
  std::mutex& sdlMutex_;
  const BreakRequest& breakRequest_;
  const QuitRequest& quitRequest_;
  SdlKeyTranslator translator_;
  std::deque<KeyEvent> events_;
  std::deque<TimeKey> timeKeys_;
  std::function<void()> keyInPause_;
  // The events of one look, fed to the translator once SDL is free again: the translator may
  // call into SDL itself (the full-screen toggle).
  std::vector<SDL_Event> fetched_;
  // Empty where the window is not on X11: there only the pump every millisecond sees keys.
  std::unique_ptr<X11EventWatch> xEvents_;
  unsigned long presentsSeen_ = 0;
  Clock::time_point lastPump_{};
  TimeTally calls_;
  TimeTally pumps_;
};

}  // namespace ruitvlk
