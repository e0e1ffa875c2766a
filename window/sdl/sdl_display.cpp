#include "window/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>

#include "window/help_overlay.h"
#include "window/sdl/sdl_key_translator.h"
#include "window/sdl/window_icon.h"
#include "window/sdl/x11_window_class.h"

namespace ruitvlk {

namespace {

constexpr char kWindowTitle[] = "Ruitvlakker";
// How long the title says where a screenshot went.
constexpr auto kScreenshotNotice = std::chrono::seconds(4);
constexpr int kFallbackRefreshRate = 60;
// The short pause of the break prompt, long enough for the keys of the break to come up.
constexpr auto kMoment = std::chrono::milliseconds(500);
// The window's thread waits for events no longer than this, so that it sees a quit request
// promptly: a signal handler cannot wake it.
constexpr int kEventWaitMilliseconds = 10;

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

// The window manager shows this in the title bar and the task switcher.
void setIcon(SDL_Window* window) {
  // SDL only reads the pixels, and copies them into the window's property.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(kWindowIconPixels.data()), kWindowIconSize, kWindowIconSize, 24,
      kWindowIconSize * 3, SDL_PIXELFORMAT_RGB24);
  if (icon != nullptr) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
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

std::unique_ptr<SdlDisplay> SdlDisplay::open(const char* programName, std::string& error,
                                             bool fullscreen) {
  const std::string drivers = displayDrivers();
  if (drivers.empty()) {
    error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset or empty)";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // SIGINT and SIGTERM stay ours: SIGINT is a break request, not a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Where SDL sends the window's pixels through its renderer (Wayland has no shared window
  // pixels), a vsync wait would hold the window's thread, and with it the window's events.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  std::unique_ptr<SdlDisplay> display(new SdlDisplay(programName));
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = sdlFailure(("cannot open a window on " + displayNames() + ": SDL_Init failed").c_str());
    return nullptr;
  }
  // Under X11 SDL would otherwise send the window's pixels through an OpenGL texture; sending
  // them by shared memory (XShm) costs far less, most of all with software OpenGL.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  display->wakeEvent_ = SDL_RegisterEvents(1);
  if (display->wakeEvent_ == static_cast<std::uint32_t>(-1)) {
    error = sdlFailure("cannot open a window: SDL_RegisterEvents failed");
    return nullptr;
  }
  if (!display->createWindow(fullscreen, error)) {
    return nullptr;
  }
  setIcon(display->window_);
  setX11WindowClass(display->window_, programName);
  display->connectionGuard_.watch(display->window_);
  return display;
}

SdlDisplay::SdlDisplay(const char* programName)
    : connectionGuard_(programName), handoff_([this] { wake(); }) {}

SdlDisplay::~SdlDisplay() {
  // The writer outlives the window; it must not tell this one any more.
  if (screenshots_ != nullptr) {
    screenshots_->listen({});
  }
  destroyWindow();
  SDL_Quit();
}

bool SdlDisplay::createWindow(bool fullscreen, std::string& error) {
  const int scale = initialScale();
  // Full screen from the start is a state of the new window, which the window manager finds on
  // it when it maps it, not a change it is asked for afterwards.
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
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

void SdlDisplay::runCycle(WindowKeyQueue& keys, const QuitRequest& quitRequest,
                          const std::function<void()>& cycle) {
  SDL_StartTextInput();
  SdlKeyTranslator translator(*this);
  std::deque<TimeKey> timeKeys;
  if (keys.timeKeysTaken()) {
    translator.takeTimeKeys(timeKeys);
  }
  std::thread cycleThread([&] {
    cycle();
    // However the cycle ended, the window goes with it.
    leaveGraphicsMode();
  });
  std::deque<KeyEvent> translated;
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kEventWaitMilliseconds) == 1) {
      do {
        handleEvent(event, translator, translated);
      } while (SDL_PollEvent(&event) == 1);
      // Every event queued so far is fed: a key press still waiting for its text has none.
      translator.flush(translated);
      for (KeyEvent& key : translated) {
        keys.press(std::move(key));
      }
      translated.clear();
      for (const TimeKey key : timeKeys) {
        keys.pressTimeKey(key);
      }
      timeKeys.clear();
    }
    if (quitRequest.pending() || connectionGuard_.windowGone()) {
      keys.close();
    }
    if (!serveRequests()) {
      break;
    }
  }
  destroyWindow();
  cycleThread.join();
}

void SdlDisplay::handleEvent(const SDL_Event& event, SdlKeyTranslator& translator,
                             std::deque<KeyEvent>& out) {
  if (event.type == wakeEvent_) {
    wakePending_.store(false);
    return;
  }
  // A raw window-system event is only looked at for the window's destruction, and at once:
  // SDL keeps its message only until its next look at the queue. Neither reaches the
  // translator, where it would come between a key press and its text.
  if (event.type == SDL_SYSWMEVENT) {
    connectionGuard_.look(event);
    return;
  }
  translator.feed(event, out);
}

bool SdlDisplay::serveRequests() {
  bool show = false;
  bool close = false;
  std::optional<std::string> title;
  std::optional<bool> paused;
  std::optional<std::string> saved;
  {
    const std::lock_guard lock(requestsMutex_);
    show = std::exchange(showRequested_, false);
    close = closeRequested_;
    title = std::exchange(titleRequested_, std::nullopt);
    paused = std::exchange(pausedRequested_, std::nullopt);
    saved = std::exchange(screenshotSaved_, std::nullopt);
  }
  if (title) {
    title_.timeDetail = *title;
  }
  if (paused) {
    title_.paused = *paused;
  }
  if (saved) {
    title_.screenshotPath = *saved;
    screenshotNoticeEnds_ = Clock::now() + kScreenshotNotice;
  } else if (!title_.screenshotPath.empty() && Clock::now() >= screenshotNoticeEnds_) {
    title_.screenshotPath.clear();
  }
  updateTitle();
  if (show) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
  if (const std::optional<FrameHandoff::Work> work = handoff_.take()) {
    const Clock::time_point start = Clock::now();
    if (helpShown_) {
      *withHelp_ = *work->pass;
      drawHelpOverlay(*withHelp_, windowHelpLines());
    }
    surface_.show(window_, helpShown_ ? *withHelp_ : *work->pass, work->whole);
    handoff_.shown(Clock::now() - start);
  }
  return !close;
}

void SdlDisplay::updateTitle() {
  std::string title = windowTitle(title_);
  if (title != shownTitle_) {
    SDL_SetWindowTitle(window_, title.c_str());
    shownTitle_ = std::move(title);
  }
}

void SdlDisplay::wake() {
  if (wakePending_.exchange(true)) {
    return;
  }
  SDL_Event event{};
  event.type = wakeEvent_;
  // Should SDL's queue be full, the window's thread still comes round within its wait's
  // limit; the next offer tries again.
  if (SDL_PushEvent(&event) != 1) {
    wakePending_.store(false);
  }
}

void SdlDisplay::destroyWindow() {
  handoff_.stop();
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    connectionGuard_.settle();
  }
  {
    const std::lock_guard lock(requestsMutex_);
    closed_ = true;
  }
  windowClosed_.notify_all();
}

void SdlDisplay::enterGraphicsMode() {
  {
    const std::lock_guard lock(requestsMutex_);
    showRequested_ = true;
  }
  wake();
}

void SdlDisplay::leaveGraphicsMode() {
  {
    const std::lock_guard lock(requestsMutex_);
    closeRequested_ = true;
  }
  wake();
  std::unique_lock lock(requestsMutex_);
  windowClosed_.wait(lock, [&] { return closed_; });
}

void SdlDisplay::passComplete(const Framebuffer& framebuffer) {
  if (pacer_) {
    pacer_->awaitTurn();
  }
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
  if (!passesPerSecond) {
    pacer_.reset();
    offerInterval_ = refreshInterval_;
    return;
  }
  pacer_.emplace(*passesPerSecond);
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
                      std::max(*passesPerSecond, 1);
  offerInterval_ = period >= refreshInterval_ ? Clock::duration::zero() : refreshInterval_;
}

void SdlDisplay::showTitle(const std::string& detail) {
  {
    const std::lock_guard lock(requestsMutex_);
    titleRequested_ = detail;
  }
  wake();
}

void SdlDisplay::showPaused(bool paused) {
  {
    const std::lock_guard lock(requestsMutex_);
    pausedRequested_ = paused;
  }
  wake();
}

void SdlDisplay::setScreenshotWriter(ScreenshotWriter* screenshots) {
  screenshots_ = screenshots;
  if (screenshots_ != nullptr) {
    screenshots_->listen([this](const std::string& path) {
      {
        const std::lock_guard lock(requestsMutex_);
        screenshotSaved_ = path;
      }
      wake();
    });
  }
}

void SdlDisplay::toggleHelp() {
  helpShown_ = !helpShown_;
  redraw();
}

bool SdlDisplay::closeHelp() {
  if (!helpShown_) {
    return false;
  }
  toggleHelp();
  return true;
}

void SdlDisplay::pauseMoment() {
  std::this_thread::sleep_for(kMoment);
}

void SdlDisplay::toggleFullscreen() {
  if (window_ == nullptr) {
    return;
  }
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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

}  // namespace ruitvlk
