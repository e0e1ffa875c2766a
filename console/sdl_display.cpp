#include "console/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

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

SdlDisplay::SdlDisplay() {
  for (int value = 0; value < static_cast<int>(texturePixel_.size()); ++value) {
    const Rgb& rgb = standardPalette[value % kColourCount];
    texturePixel_[value] = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
  }
}

std::unique_ptr<SdlDisplay> SdlDisplay::open(std::string& error) {
  const std::string drivers = displayDrivers();
  if (drivers.empty()) {
    error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset or empty)";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // SIGINT and SIGTERM stay ours: SIGINT is a break request, not a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Presents are paced by passComplete; a vsync wait would stall the cycle.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = sdlFailure(("cannot open a window on " + displayNames() + ": SDL_Init failed").c_str());
    return nullptr;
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
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error = sdlFailure("cannot open a window: SDL_CreateRenderer failed");
    destroyWindow();
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (texture_ == nullptr) {
    error = sdlFailure("cannot open a window: SDL_CreateTexture failed");
    destroyWindow();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // The renderer scales the screen by whole factors of its output pixels (not of the window's
  // points, which differ on high-DPI displays) and centres it between black bars.
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);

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
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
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
  presentTexture();
}

void SdlDisplay::present(const Framebuffer& framebuffer) {
  if (texture_ == nullptr) {
    return;
  }
  const Clock::time_point start = Clock::now();
  convert(framebuffer);
  presentTexture();
  const Clock::time_point end = Clock::now();
  presents_.add(end - start);
  presentCost_ += ((end - start) - presentCost_) / kCostAverageDivisor;
  nextPresent_ = start + std::max(refreshInterval_, presentCost_ * kPresentShareDivisor);
}

void SdlDisplay::convert(const Framebuffer& framebuffer) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
    return;
  }
  const std::uint8_t* source = framebuffer.pixels.data();
  for (int row = 0; row < kScreenHeight; ++row) {
    auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                    static_cast<std::ptrdiff_t>(row) * pitch);
    for (int column = 0; column < kScreenWidth; ++column) {
      target[column] = texturePixel_[source[column]];
    }
    source += kScreenWidth;
  }
  SDL_UnlockTexture(texture_);
}

void SdlDisplay::presentTexture() {
  if (renderer_ == nullptr) {
    return;
  }
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace ruitvlk
