#include "web/page_frames.h"

#include <cstddef>
#include <utility>

#include "console/palette.h"

namespace ruitvlk {

PageFrames::PageFrames()
    : offered_(std::make_unique<Framebuffer>()),
      taken_(std::make_unique<Framebuffer>()),
      colours_(std::make_unique<RgbaScreen>()) {}

void PageFrames::copyIfFree(const Framebuffer& pass) {
  const std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    return;
  }
  *offered_ = pass;
  offeredPass_ = passes_;
  fresh_ = true;
  wanted_.store(false, std::memory_order_relaxed);
}

void PageFrames::publish(const Framebuffer& screen) {
  publishPass(screen, passes_);
}

void PageFrames::publishPass(const Framebuffer& screen, long pass) {
  const std::lock_guard lock(mutex_);
  *offered_ = screen;
  offeredPass_ = pass;
  fresh_ = true;
}

const RgbaScreen* PageFrames::takeNewest() {
  {
    const std::lock_guard lock(mutex_);
    if (!fresh_) {
      return nullptr;
    }
    std::swap(offered_, taken_);
    takenPass_ = offeredPass_;
    fresh_ = false;
  }
  RgbaScreen& colours = *colours_;
  for (std::size_t i = 0; i < taken_->pixels.size(); ++i) {
    const Rgb rgb = kStandardPalette[taken_->pixels[i]];
    colours[i * 4] = rgb.r;
    colours[i * 4 + 1] = rgb.g;
    colours[i * 4 + 2] = rgb.b;
    colours[i * 4 + 3] = 0xFF;
  }
  return &colours;
}

}  // namespace ruitvlk
