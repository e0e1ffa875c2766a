// The real window: shows the software screen's framebuffer in an SDL window, scaled sharply
// by whole factors, drawn by hand into the window's own pixels (shared memory under X11). It
// presents the newest complete pass at most once per display refresh, and less often when a
// present is slow, so that the program cycle, which runs flat out, never waits for the
// display and spends only a small share of its time on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "console/display_backend.h"
#include "console/scaled_screen.h"
#include "console/sdl_time_tally.h"
#include "console/sdl_window_control.h"

struct SDL_Window;

namespace ruitvlk {

class SdlDisplay final : public DisplayBackend, public WindowControl {
 public:
  // Starts SDL video and prepares the (still hidden) window, so that every failure shows
  // before the program starts. On failure returns null and sets `error` to one line naming
  // the cause.
  static std::unique_ptr<SdlDisplay> open(std::string& error);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  void enterGraphicsMode() override;
  void leaveGraphicsMode() override;
  void passComplete(const Framebuffer& framebuffer) override;
  void showNow(const Framebuffer& framebuffer) override;
  void pauseMoment() override;

  void toggleFullscreen() override;
  void redraw() override;

  // The presents of passComplete and showNow so far.
  const SdlTimeTally& presents() const { return presents_; }

 private:
  using Clock = std::chrono::steady_clock;

  SdlDisplay();
  // Creates the window and checks that its pixels can be drawn; false (with `error` set) on
  // failure.
  bool createWindow(std::string& error);
  void destroyWindow();
  void present(const Framebuffer& framebuffer);
  // Draws the last presented pass into the window's pixels and shows it. Only the screen's
  // area is drawn and sent, unless `whole` or the window's pixels are new (a new size): then
  // the bars too.
  void show(bool whole);

  SDL_Window* window_ = nullptr;
  // The pass last presented, kept whole so that a redraw never shows a pass half drawn.
  Framebuffer shown_;
  // What the window's pixels were when last drawn: a change means a whole drawing.
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  std::uint32_t surfaceFormat_ = 0;
  PixelPalette palette_{};
  Clock::duration refreshInterval_{};
  // A running average of what one present costs the caller.
  Clock::duration presentCost_{};
  Clock::time_point nextPresent_{};
  SdlTimeTally presents_;
};

}  // namespace ruitvlk
