// What the window program does when its X connection goes or another client destroys its
// window. Left to Xlib, a lost connection prints Xlib's own message and exits, and the first
// request on a destroyed window ends the program with a protocol error dump.
#pragma once

#include <memory>

union SDL_Event;
struct SDL_Window;
struct _XDisplay;

namespace ruitvlk {

class X11ConnectionGuard {
 public:
  // Installs the handlers on the X connection of `window` for as long as this lives: a lost
  // connection ends the process at once with one line naming `programName` and status 1; the
  // errors of requests on the destroyed window are let go and mark it gone. Null when the
  // window is not shown through X11. Only one may exist at a time.
  static std::unique_ptr<X11ConnectionGuard> forWindow(SDL_Window* window, const char* programName);
  // Puts Xlib's previous handlers back. After the X connection has closed.
  ~X11ConnectionGuard();
  X11ConnectionGuard(const X11ConnectionGuard&) = delete;
  X11ConnectionGuard& operator=(const X11ConnectionGuard&) = delete;

  // Looks at one of SDL's raw window-system events for the window's destruction.
  void look(const SDL_Event& event);
  // Another client has destroyed the window.
  bool windowGone() const;
  // Waits for the replies to every request sent so far, so that their errors meet these
  // handlers: after the window is closed, before SDL puts its own handler back.
  void settle();

 private:
  explicit X11ConnectionGuard(_XDisplay* display) : display_(display) {}

  _XDisplay* display_;
};

}  // namespace ruitvlk
