#include "window/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ruitvlk {

namespace {

constexpr char kWindowTitle[] = "Ruitvlakker";
constexpr int kFallbackRefreshRate = 60;
// The short pause of the break prompt, long enough for the keys of the break to come up.
constexpr Uint32 kMomentMilliseconds = 500;

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0" or both, for messages.
std::string displayNames() {
  std::string names;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (isSet(variable)) {
      names += (names.empty() ? "" : " and ") + std::string(variable) + "=" + std::getenv(variable);
    }
  }
  return names;
}

// The video drivers for the displays that the environment names, X11 first as SDL prefers
// it. Left to itself SDL would go on to its off-screen driver when these fail, and the program
// would run on with no window at all. An SDL_VIDEODRIVER variable still overrides the choice.
std::string displayDrivers() {
  std::string drivers;
  if (isSet("DISPLAY")) {
    drivers = "x11";
  }
  if (isSet("WAYLAND_DISPLAY")) {
    drivers += drivers.empty() ? "wayland" : ",wayland";
  }
  return drivers;
}

std::string sdlFailure(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

// The largest whole multiple of the screen that fits the usable desktop; at least 1.
int initialScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return 1;
  }
  return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::open(const char* programName, std::string& error) {
  const std::string drivers = displayDrivers();
  if (drivers.empty()) {
    error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset or empty)";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // SIGINT and SIGTERM stay ours: SIGINT is a break request, not a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Where SDL sends the window's pixels through its renderer (Wayland has no shared window
  // pixels), a vsync wait would hold SDL, and with it the program's look at its events.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = sdlFailure(("cannot open a window on " + displayNames() + ": SDL_Init failed").c_str());
    return nullptr;
  }
  // Under X11 SDL would otherwise send the window's pixels through an OpenGL texture; sending
  // them by shared memory (XShm) costs far less, most of all with software OpenGL.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  std::unique_ptr<SdlDisplay> display(new SdlDisplay());
  if (!display->createWindow(error)) {
    return nullptr;
  }
  display->connectionGuard_ = X11ConnectionGuard::forWindow(display->window_, programName);
  display->presenter_ = std::thread(&SdlDisplay::presentPasses, display.get());
  return display;
}

SdlDisplay::~SdlDisplay() {
  destroyWindow();
  SDL_Quit();
}

bool SdlDisplay::createWindow(std::string& error) {
  const int scale = initialScale();
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = sdlFailure("cannot open a window: SDL_CreateWindow failed");
    return false;
  }
  if (!canDrawWindowPixels(window_, error)) {
    destroyWindow();
    return false;
  }

  SDL_DisplayMode mode;
  int rate = kFallbackRefreshRate;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
      mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  refreshInterval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
  offerInterval_ = refreshInterval_;
  return true;
}

void SdlDisplay::destroyWindow() {
  handoff_.stop();
  if (presenter_.joinable()) {
    presenter_.join();
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (connectionGuard_) {
      connectionGuard_->settle();
    }
  }
}

void SdlDisplay::enterGraphicsMode() {
  const std::lock_guard lock(sdlMutex_);
  if (window_ != nullptr) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
}

void SdlDisplay::leaveGraphicsMode() {
  destroyWindow();
}

void SdlDisplay::passComplete(const Framebuffer& framebuffer) {
  const Clock::time_point now = Clock::now();
  // An offer that finds the presenter taking the previous pass is left to the next pass.
  if (now < nextOffer_ || !handoff_.offer(framebuffer)) {
    return;
  }
  handoffs_.add(Clock::now() - now);
  // Offers keep to a steady beat of the refresh interval; after a long gap (a pause) the beat
  // starts again from this offer.
  nextOffer_ += offerInterval_;
  if (nextOffer_ <= now) {
    nextOffer_ = now + offerInterval_;
  }
}

void SdlDisplay::showNow(const Framebuffer& framebuffer) {
  const Clock::time_point start = Clock::now();
  handoff_.showAndWait(framebuffer);
  handoffs_.add(Clock::now() - start);
}

void SdlDisplay::holdToRate(std::optional<int> passesPerSecond) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
                      std::max(passesPerSecond.value_or(1), 1);
  offerInterval_ =
      passesPerSecond && period >= refreshInterval_ ? Clock::duration::zero() : refreshInterval_;
}

void SdlDisplay::showTitle(const std::string& detail) {
  const std::lock_guard lock(sdlMutex_);
  if (window_ != nullptr) {
    SDL_SetWindowTitle(window_, detail.empty()
                                    ? kWindowTitle
                                    : (std::string(kWindowTitle) + " - " + detail).c_str());
  }
}

void SdlDisplay::pauseMoment() {
  SDL_Delay(kMomentMilliseconds);
}

void SdlDisplay::toggleFullscreen() {
  {
    const std::lock_guard lock(sdlMutex_);
    if (window_ == nullptr) {
      return;
    }
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  redraw();
}

void SdlDisplay::saveScreenshot() {
  if (screenshots_ == nullptr) {
    return;
  }
  handoff_.copyShownPass(*screenshot_);
  screenshots_->save(*screenshot_);
}

void SdlDisplay::redraw() {
  handoff_.requestRedraw();
}

void SdlDisplay::presentPasses() {
  while (const std::optional<FrameHandoff::Work> work = handoff_.take()) {
    const Clock::time_point start = Clock::now();
    {
      const std::lock_guard lock(sdlMutex_);
      surface_.show(window_, *work->pass, work->whole);
      ++presentsDone_;
    }
    handoff_.shown(Clock::now() - start);
  }
  // Where SDL sends the window's pixels through its renderer (no shared window pixels, as
  // under Wayland), the renderer's OpenGL context is current on this thread; it is let go so
  // that the program's thread can close the window.
  const std::lock_guard lock(sdlMutex_);
  if (SDL_GL_GetCurrentContext() != nullptr) {
    SDL_GL_MakeCurrent(window_, nullptr);
  }
}

}  // namespace ruitvlk
