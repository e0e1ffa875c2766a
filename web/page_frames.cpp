#include "web/page_frames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "console/palette.h"

namespace ruitvlk {
namespace {

// Each colour number's four canvas bytes, so that a pixel is one four-byte copy: the page's
// thread converts a whole screen every animation frame.
using CanvasPixel = std::array<std::uint8_t, 4>;
constexpr std::array<CanvasPixel, kStandardPalette.size()> kCanvasPixels = [] {
  std::array<CanvasPixel, kStandardPalette.size()> pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = {kStandardPalette[i].r, kStandardPalette[i].g, kStandardPalette[i].b, 0xFF};
  }
  return pixels;
}();

}  // namespace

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
  std::uint8_t* colours = colours_->data();
  for (const std::uint8_t number : taken_->pixels) {
    // Colour numbers are below 16; the mask keeps the read inside the table whatever the byte.
    std::memcpy(colours, kCanvasPixels[number & 0x0F].data(), sizeof(CanvasPixel));
    colours += sizeof(CanvasPixel);
  }
  return colours_.get();
}

}  // namespace ruitvlk
