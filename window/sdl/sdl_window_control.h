// What the window's key translator may ask of the window itself: the full-screen toggle, a fresh
// present when the window was resized or uncovered while the program waits for a key, a
// screenshot, and the help over the screen.
#pragma once

namespace ruitvlk {

class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual void toggleFullscreen() = 0;
  // Shows the last presented pass again (it is complete, so nothing half-drawn appears).
  virtual void redraw() = 0;
  // Saves what the window shows now, without making the caller wait for the file.
  virtual void saveScreenshot() = 0;
  // Shows the help over the screen, or hides it.
  virtual void toggleHelp() = 0;
  // Hides the help; false when it was not shown.
  virtual bool closeHelp() = 0;
};

}  // namespace ruitvlk
