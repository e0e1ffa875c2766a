#include "console/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/palette.h"

namespace ruitvlk {

namespace {

constexpr char kWindowTitle[] = "Ruitvlakker";
constexpr int kFallbackRefreshRate = 60;
// Presents take at most about this share of the time (1/32, some 3 %): when one costs more
// than that share of a refresh interval, the next waits longer. A present that costs half a
// millisecond still comes at every refresh of a 60 Hz display.
constexpr int kPresentShareDivisor = 32;
// The running average of a present's cost moves an eighth of the way to each new cost.
constexpr int kCostAverageDivisor = 8;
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

SdlDisplay::SdlDisplay() = default;

std::unique_ptr<SdlDisplay> SdlDisplay::open(std::string& error) {
  const std::string drivers = displayDrivers();
  if (drivers.empty()) {
    error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset or empty)";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // SIGINT and SIGTERM stay ours: SIGINT is a break request, not a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Presents are paced by passComplete; a vsync wait would stall the cycle. This matters where
  // SDL shows the window's pixels through its renderer (Wayland has no shared window pixels).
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
  // The window's pixels are made now so that a display whose pixels cannot be drawn fails here.
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    error = sdlFailure("cannot open a window: SDL_GetWindowSurface failed");
    destroyWindow();
    return false;
  }
  if (!isSupportedPixelSize(surface->format->BytesPerPixel)) {
    error = std::string("cannot open a window: its pixels are ") +
            SDL_GetPixelFormatName(surface->format->format) + "; 16 or 32 bits a pixel are needed";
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
  return true;
}

void SdlDisplay::destroyWindow() {
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

void SdlDisplay::enterGraphicsMode() {
  if (window_ != nullptr) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
}

void SdlDisplay::leaveGraphicsMode() {
  destroyWindow();
}

void SdlDisplay::passComplete(const Framebuffer& framebuffer) {
  if (Clock::now() >= nextPresent_) {
    present(framebuffer);
  }
}

void SdlDisplay::showNow(const Framebuffer& framebuffer) {
  present(framebuffer);
}

void SdlDisplay::pauseMoment() {
  SDL_Delay(kMomentMilliseconds);
}

void SdlDisplay::toggleFullscreen() {
  if (window_ == nullptr) {
    return;
  }
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

void SdlDisplay::redraw() {
  show(true);
}

void SdlDisplay::present(const Framebuffer& framebuffer) {
  if (window_ == nullptr) {
    return;
  }
  const Clock::time_point start = Clock::now();
  shown_ = framebuffer;
  show(false);
  const Clock::time_point end = Clock::now();
  presents_.add(end - start);
  presentCost_ += ((end - start) - presentCost_) / kCostAverageDivisor;
  // Presents keep to a steady beat of the refresh interval; after a long gap (a pause) the
  // beat starts again from this present.
  const Clock::duration gap = std::max(refreshInterval_, presentCost_ * kPresentShareDivisor);
  nextPresent_ += gap;
  if (nextPresent_ <= start) {
    nextPresent_ = start + gap;
  }
}

void SdlDisplay::show(bool whole) {
  if (window_ == nullptr) {
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    return;
  }
  if (surface->w != surfaceWidth_ || surface->h != surfaceHeight_ ||
      surface->format->format != surfaceFormat_) {
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    surfaceFormat_ = surface->format->format;
    for (int colour = 0; colour < kColourCount; ++colour) {
      const Rgb& rgb = standardPalette[colour];
      palette_[colour] = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
    }
    whole = true;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    return;
  }
  const WindowPixels pixels{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h,
                            surface->pitch, surface->format->BytesPerPixel};
  drawScreen(shown_, palette_, pixels);
  if (whole) {
    drawBars(palette_, pixels);
  }
  if (SDL_MUSTLOCK(surface)) {
    SDL_UnlockSurface(surface);
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  const PixelRect area = placeScreen(surface->w, surface->h).area;
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

}  // namespace ruitvlk
