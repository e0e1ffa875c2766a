// The window's class for the window manager (WM_CLASS), by which the desktop ties the window
// to the menu entry (StartupWMClass=ruitvlk): SDL would give each program its own file name.
#pragma once

struct SDL_Window;

namespace ruitvlk {

// The class that both window programs share, as the desktop entry names it.
inline constexpr char kWindowClass[] = "ruitvlk";

// Names `window` as an instance `programName` of kWindowClass, before it is first shown;
// nothing where the window is not shown through X11.
void setX11WindowClass(SDL_Window* window, const char* programName);

}  // namespace ruitvlk
