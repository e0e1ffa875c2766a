// What the window program does when its X connection goes or another client destroys its
// window. Left to Xlib, a lost connection prints Xlib's own message and exits, and the first
// request on a destroyed window ends the program with a protocol error dump.
#pragma once

union SDL_Event;
struct SDL_Window;
struct _XDisplay;

namespace ruitvlk {

class X11ConnectionGuard {
 public:
  // Installs Xlib's handlers for as long as this lives: a lost connection ends the process at
  // once with one line naming `programName` and status 1; the errors of requests on the
  // guarded window, once watched, are let go and mark it gone. Installed before SDL starts
  // video, so that SDL, which puts back at its end the handler it found, puts back these:
  // its last requests (a wake-up sent to a window that another client destroyed) may still
  // fail as it closes its connections. Only one may exist at a time.
  explicit X11ConnectionGuard(const char* programName);
  // Puts Xlib's previous handlers back. After the X connection has closed.
  ~X11ConnectionGuard();
  X11ConnectionGuard(const X11ConnectionGuard&) = delete;
  X11ConnectionGuard& operator=(const X11ConnectionGuard&) = delete;

  // Guards `window` from now on, where it is shown through X11.
  void watch(SDL_Window* window);
  // Looks at one of SDL's raw window-system events for the window's destruction.
  void look(const SDL_Event& event);
  // Another client has destroyed the window.
  bool windowGone() const;
  // Waits for the replies to every request sent so far, so that their errors meet these
  // handlers: after the window is closed.
  void settle();

 private:
  // Null until a window shown through X11 is watched.
  _XDisplay* display_ = nullptr;
};

}  // namespace ruitvlk
