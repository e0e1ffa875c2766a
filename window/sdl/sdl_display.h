// The real window: an SDL window that shows the newest complete pass once per display refresh,
// drawn and sent by a presenter thread of its own, so that the program cycle never waits.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "console/display_backend.h"
#include "window/frame_handoff.h"
#include "window/screenshot_writer.h"
#include "window/sdl/sdl_window_control.h"
#include "window/sdl/sdl_window_surface.h"
#include "window/sdl/x11_connection_guard.h"
#include "window/time_tally.h"

struct SDL_Window;

namespace ruitvlk {

class SdlDisplay final : public DisplayBackend, public WindowControl {
 public:
  // Starts SDL video, prepares the (still hidden) window and starts the presenter, so that
  // every failure shows before the program starts. On failure returns null and sets `error`
  // to one line naming the cause. A lost X connection ends the process with a line that
  // names `programName`.
  static std::unique_ptr<SdlDisplay> open(const char* programName, std::string& error);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  void enterGraphicsMode() override;
  void leaveGraphicsMode() override;
  void passComplete(const Framebuffer& framebuffer) override;
  // Waits until the presenter has shown the framebuffer.
  void showNow(const Framebuffer& framebuffer) override;
  void pauseMoment() override;

  void toggleFullscreen() override;
  void redraw() override;
  // Hands what the window shows to `screenshots`, which must outlive the window; without one
  // the screenshot keys do nothing.
  void setScreenshotWriter(ScreenshotWriter* screenshots) { screenshots_ = screenshots; }
  void saveScreenshot() override;
  // The cycle is held to at most this many passes a second. Where that is no more than the
  // display refreshes, every pass is offered, not only those that fall on the refresh beat
  // (a pass a hair early would miss its beat and not be shown).
  // Flat out again when nothing.
  void holdToRate(std::optional<int> passesPerSecond);
  // The window's title: the program's name, then `detail` when not empty.
  void showTitle(const std::string& detail);

  // SDL is entered by one thread at a time: whoever calls into it while the window is open
  // holds this, the presenter as it draws and the program's thread as it looks at events.
  std::mutex& sdlMutex() { return sdlMutex_; }
  // For SDL calls about the window, made under sdlMutex(); null once the window is closed.
  SDL_Window* sdlWindow() const { return window_; }
  // The presents finished so far; read under sdlMutex(). A present waits for the display's
  // reply, and events that come in meanwhile are read off the connection into SDL's driver,
  // where only a pump finds them.
  unsigned long presentsDone() const { return presentsDone_; }
  // Watches the X connection for the window's destruction by another client; null where the
  // window is not on X11.
  X11ConnectionGuard* connectionGuard() const { return connectionGuard_.get(); }

  // What presenting costs the cycle's thread: the passes handed to the presenter, and the
  // waits of showNow.
  const TimeTally& handoffs() const { return handoffs_; }
  // The presents of the presenter thread, and what they took there.
  TimeTally presents() const { return handoff_.presents(); }

 private:
  using Clock = std::chrono::steady_clock;

  SdlDisplay() = default;
  // Creates the window and checks that its pixels can be drawn; false (with `error` set) on
  // failure.
  bool createWindow(std::string& error);
  // Stops the presenter and closes the window.
  void destroyWindow();
  // The presenter thread: shows each pass or redraw that the handoff brings, until stopped.
  void presentPasses();

  // Outlives the window and SDL itself: closing them may still meet the destroyed window.
  std::unique_ptr<X11ConnectionGuard> connectionGuard_;
  SDL_Window* window_ = nullptr;
  std::mutex sdlMutex_;
  FrameHandoff handoff_;
  // The presenter's own.
  SdlWindowSurface surface_;
  unsigned long presentsDone_ = 0;
  std::thread presenter_;
  Clock::duration refreshInterval_{};
  // The shortest time between two offers: the refresh interval, or 0 to offer every pass.
  Clock::duration offerInterval_{};
  Clock::time_point nextOffer_{};
  TimeTally handoffs_;
  ScreenshotWriter* screenshots_ = nullptr;
  std::unique_ptr<Framebuffer> screenshot_ = std::make_unique<Framebuffer>();
};

}  // namespace ruitvlk
