// What shows the software screen to a person: the SDL window, or nothing at all (headless).
// Every call has a do-nothing default, so a headless backend is empty.
#pragma once

#include "console/framebuffer.h"

namespace ruitvlk {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // The graphics mode is switched on (the window opens or shows).
  virtual void enterGraphicsMode() {}
  // Back to the mode found at start-up (the window closes). The framebuffer keeps what the
  // graphics screen last showed.
  virtual void leaveGraphicsMode() {}
  // A whole display pass (panel and grid) is in the framebuffer; the backend may show it or
  // skip it, but must never make the caller wait for the display.
  virtual void passComplete(const Framebuffer&) {}
  // The program is about to wait for a key or to end: show the framebuffer now.
  virtual void showNow(const Framebuffer&) {}
  // The short pause of the break prompt.
  virtual void pauseMoment() {}
};

}  // namespace ruitvlk
