// The real window. The thread that opens it owns SDL: it handles the window's events, turns
// keys into the key queue's events and presents the passes that the program cycle, on a
// thread of its own, hands over. The cycle never waits for the window.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "console/display_backend.h"
#include "window/frame_handoff.h"
#include "window/generation_pacer.h"
#include "window/screenshot_writer.h"
#include "window/sdl/sdl_window_control.h"
#include "window/sdl/sdl_window_surface.h"
#include "window/sdl/x11_connection_guard.h"
#include "window/signals.h"
#include "window/time_tally.h"
#include "window/window_key_queue.h"
#include "window/window_title.h"

struct SDL_Window;
union SDL_Event;

namespace ruitvlk {

class SdlKeyTranslator;

class SdlDisplay final : public DisplayBackend, public WindowControl {
 public:
  // Starts SDL video and prepares the (still hidden) window, so that every failure shows
  // before the program starts. On failure returns null and sets `error` to one line naming
  // the cause. A lost X connection ends the process with a line that names `programName`.
  // With `fullscreen` the window opens full screen.
  static std::unique_ptr<SdlDisplay> open(const char* programName, std::string& error,
                                          bool fullscreen = false);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // On the thread that opened the window: runs `cycle` on a thread of its own, whose
  // console shows passes here and reads `keys`, while this thread handles the window's
  // events, presses their keys into `keys` and presents. A quit request (SIGTERM, SIGHUP)
  // and the window's destruction by another client become a Close event. Returns once
  // `cycle` has returned; the window is closed by then.
  void runCycle(WindowKeyQueue& keys, const QuitRequest& quitRequest,
                const std::function<void()>& cycle);

  // The cycle's thread.
  void enterGraphicsMode() override;
  // Waits until the window is closed.
  void leaveGraphicsMode() override;
  void passComplete(const Framebuffer& framebuffer) override;
  // Waits until the window has shown the framebuffer.
  void showNow(const Framebuffer& framebuffer) override;
  void pauseMoment() override;

  // The window's thread, from its key translator.
  void toggleFullscreen() override;
  void redraw() override;
  void saveScreenshot() override;
  void toggleHelp() override;
  bool closeHelp() override;

  // Hands what the window shows to `screenshots`, which must outlive the window; without one
  // the screenshot keys do nothing.
  // The title says where each one went, for a few seconds.
  void setScreenshotWriter(ScreenshotWriter* screenshots);
  // The cycle's thread (or before runCycle): the cycle is held to at most this many passes a
  // second, by a sleep before each pass is offered; flat out again when nothing. This is the
  // one place that paces a window run, the time keys' pace included. Where the rate is no
  // more than the display refreshes, every pass is offered, not only those that fall on the
  // refresh beat (a pass a hair early would miss its beat and not be shown).
  void holdToRate(std::optional<int> passesPerSecond);
  // Any thread: what the time keys add to the window's title; empty for nothing.
  void showTitle(const std::string& detail);
  // Any thread: the program waits for a key (its pause, its break prompt), or no longer.
  void showPaused(bool paused);

  // What presenting costs the cycle's thread: the passes handed over, and the waits of
  // showNow.
  const TimeTally& handoffs() const { return handoffs_; }
  // The presents on the window's thread, and what they took there.
  TimeTally presents() const { return handoff_.presents(); }

 private:
  using Clock = std::chrono::steady_clock;

  explicit SdlDisplay(const char* programName);
  // Creates the window and checks that its pixels can be drawn; false (with `error` set) on
  // failure.
  bool createWindow(bool fullscreen, std::string& error);
  // Any thread: makes the window's thread look at the handoff and the requests now.
  void wake();
  // The window's thread: one event from SDL's queue; the keys it gives go to `out`.
  void handleEvent(const SDL_Event& event, SdlKeyTranslator& translator, std::deque<KeyEvent>& out);
  // The window's thread: carries out what the cycle asked for. False once the window is to
  // close.
  bool serveRequests();
  // The window's thread: sets the title from title_ when it changed.
  void updateTitle();
  // The window's thread: ends the waits of showNow and closes the window.
  void destroyWindow();

  // Outlives the window and SDL itself: closing them may still meet the destroyed window.
  X11ConnectionGuard connectionGuard_;
  SDL_Window* window_ = nullptr;
  // The SDL event that wakes the window's thread, and whether one is on its way already, so
  // that a window's thread held up never gathers more than one.
  std::uint32_t wakeEvent_ = 0;
  std::atomic<bool> wakePending_{false};
  FrameHandoff handoff_;
  SdlWindowSurface surface_;

  // The cycle's requests, under requestsMutex_.
  std::mutex requestsMutex_;
  std::condition_variable windowClosed_;
  bool showRequested_ = false;
  std::optional<std::string> titleRequested_;
  std::optional<bool> pausedRequested_;
  std::optional<std::string> screenshotSaved_;
  bool closeRequested_ = false;
  bool closed_ = false;

  // The cycle's own.
  Clock::duration refreshInterval_{};
  // The shortest time between two offers: the refresh interval, or 0 to offer every pass.
  Clock::duration offerInterval_{};
  Clock::time_point nextOffer_{};
  std::optional<GenerationPacer> pacer_;
  TimeTally handoffs_;

  // The window's thread's own.
  ScreenshotWriter* screenshots_ = nullptr;
  std::unique_ptr<Framebuffer> screenshot_ = std::make_unique<Framebuffer>();
  TitleState title_;
  std::string shownTitle_;
  // When the screenshot notice leaves the title.
  Clock::time_point screenshotNoticeEnds_{};
  bool helpShown_ = false;
  // The pass with the help drawn over it: the window's copy, never the program's.
  std::unique_ptr<Framebuffer> withHelp_ = std::make_unique<Framebuffer>();
};

}  // namespace ruitvlk
