#include "window/sdl/x11_window_class.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <string>

namespace ruitvlk {

void setX11WindowClass(SDL_Window* window, const char* programName) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
    return;
  }
  // Xlib takes the names as writable strings, though it only reads them.
  std::string instance = programName;
  std::string windowClass = kWindowClass;
  XClassHint hint{instance.data(), windowClass.data()};
  XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
}

}  // namespace ruitvlk
