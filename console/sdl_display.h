// The real window: shows the software screen's framebuffer in an SDL window, scaled sharply
// by whole factors. It presents at most once per display refresh, and less often when a
// present is slow, so that the program cycle, which runs flat out, never waits for the
// display and spends only a small share of its time on it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "console/display_backend.h"
#include "console/sdl_time_tally.h"
#include "console/sdl_window_control.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
  // Creates the window, its renderer and its texture; false (with `error` set) on failure.
  bool createWindow(std::string& error);
  void destroyWindow();
  void present(const Framebuffer& framebuffer);
  // Colour numbers into the texture's pixels.
  void convert(const Framebuffer& framebuffer);
  void presentTexture();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Colour number -> texture pixel. A colour number has four bits; the table covers a whole
  // byte so that no framebuffer value can index past it.
  std::array<std::uint32_t, 256> texturePixel_{};
  Clock::duration refreshInterval_{};
  // A running average of what one present costs the caller.
  Clock::duration presentCost_{};
  Clock::time_point nextPresent_{};
  SdlTimeTally presents_;
};

}  // namespace ruitvlk
