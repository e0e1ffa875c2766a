// The page's display: every pass goes to the page's frames, which copy one only when the
// page has asked for it; a screen the program waits on or ends with is always handed over.
#pragma once

#include "console/display_backend.h"
#include "web/page_frames.h"

namespace ruitvlk {

class WebDisplay final : public DisplayBackend {
 public:
  explicit WebDisplay(PageFrames& frames) : frames_(frames) {}

  void passComplete(const Framebuffer& framebuffer) override { frames_.offer(framebuffer); }
  void showNow(const Framebuffer& framebuffer) override { frames_.publish(framebuffer); }
  // The short pause of the break prompt, as long as the window's.
  void pauseMoment() override;

 private:
  PageFrames& frames_;
};

}  // namespace ruitvlk
