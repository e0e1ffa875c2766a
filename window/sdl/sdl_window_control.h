// What the window's key source may ask of the window itself: the full-screen toggle, and a
// fresh present when the window was resized or uncovered while the program waits for a key.
#pragma once

namespace ruitvlk {

class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual void toggleFullscreen() = 0;
  // Shows the last presented pass again (it is complete, so nothing half-drawn appears).
  virtual void redraw() = 0;
};

}  // namespace ruitvlk
