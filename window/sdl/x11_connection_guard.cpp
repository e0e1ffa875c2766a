#include "window/sdl/x11_connection_guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace ruitvlk {

namespace {

// Xlib's handlers take no user data, so what they need lives in static storage, set before
// they are installed. They run on whichever thread meets the error.
std::atomic<unsigned long> guardedWindow{0};
std::atomic<bool> windowDestroyed{false};
std::atomic<bool> connectionLost{false};
// "ruitvlk: lost the connection to the X server\n", written in one go.
char lostMessage[128];
std::size_t lostMessageLength = 0;
XIOErrorHandler previousIoHandler = nullptr;
XErrorHandler previousErrorHandler = nullptr;

// Xlib calls this when the connection breaks (the server ended, or another client had the
// connection closed). It may not return; the process ends here, without unwinding, since
// Xlib's own lock is held and no X call can succeed again.
extern "C" int onConnectionLost(Display*) {
  if (!connectionLost.exchange(true)) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, lostMessage, lostMessageLength);
  }
  _exit(1);
}

// A request that names the destroyed window fails with BadWindow or BadDrawable, and so may
// any request after it; the program is ending then, so those errors are let go. Every other
// error goes on to the handler that was there before.
extern "C" int onProtocolError(Display* display, XErrorEvent* error) {
  const bool aboutTheWindow =
      (error->error_code == BadWindow || error->error_code == BadDrawable) &&
      error->resourceid == guardedWindow.load();
  if (aboutTheWindow || windowDestroyed.load()) {
    windowDestroyed.store(true);
    return 0;
  }
  return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

}  // namespace

X11ConnectionGuard::X11ConnectionGuard(const char* programName) {
  const int length = std::snprintf(lostMessage, sizeof lostMessage,
                                   "%s: lost the connection to the X server\n", programName);
  lostMessageLength =
      length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof lostMessage - 1);
  guardedWindow.store(0);
  windowDestroyed.store(false);
  previousIoHandler = XSetIOErrorHandler(onConnectionLost);
  previousErrorHandler = XSetErrorHandler(onProtocolError);
}

void X11ConnectionGuard::watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
    return;
  }
  display_ = info.info.x11.display;
  guardedWindow.store(info.info.x11.window);
  // SDL hands every raw X event on as well, so that the window's DestroyNotify is seen.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11ConnectionGuard::~X11ConnectionGuard() {
  XSetErrorHandler(previousErrorHandler);
  XSetIOErrorHandler(previousIoHandler);
  guardedWindow.store(0);
}

void X11ConnectionGuard::look(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return;
  }
  const XEvent& raw = event.syswm.msg->msg.x11.event;
  if (raw.type == DestroyNotify && raw.xdestroywindow.window == guardedWindow.load()) {
    windowDestroyed.store(true);
  }
}

bool X11ConnectionGuard::windowGone() const {
  return windowDestroyed.load();
}

void X11ConnectionGuard::settle() {
  if (display_ != nullptr) {
    XSync(display_, False);
  }
}

}  // namespace ruitvlk
