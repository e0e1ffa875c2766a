// Hands display passes from the program's thread to the page, which asks for one on each
// animation frame: only a pass that the page asked for is copied (a pass takes a few
// microseconds, a copy of the screen about as long), and neither side ever waits for the
// other.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "console/framebuffer.h"

namespace ruitvlk {

// The screen as the canvas takes it: red, green, blue and alpha bytes per pixel.
using RgbaScreen = std::array<std::uint8_t, kScreenWidth * kScreenHeight * 4>;

class PageFrames {
 public:
  PageFrames();

  // The program's thread: a run starts, its display passes counted from 1, or goes on after
  // display pass `passesDone`.
  void startRun(long passesDone = 0) { passes_ = passesDone; }
  // The program's thread: `screen` is that of display pass `pass` (a held run shows one).
  void publishPass(const Framebuffer& screen, long pass);
  // The program's thread, after every pass: copies it in if the page has asked for one since
  // the last copy, unless the page is taking a pass at this very moment.
  void offer(const Framebuffer& pass) {
    ++passes_;
    if (wanted_.load(std::memory_order_relaxed)) [[unlikely]] {
      copyIfFree(pass);
    }
  }
  // The program's thread: this screen is the one to show (a pause, a prompt, the end),
  // asked for or not.
  void publish(const Framebuffer& screen);

  // The page's thread, once per animation frame: a pass is wanted.
  void request() { wanted_.store(true, std::memory_order_relaxed); }
  // The page's thread: the newest pass in canvas colours, or null when there is none since
  // the last call. Valid until the next call.
  const RgbaScreen* takeNewest();
  // The page's thread: the last screen takeNewest() gave, as colour numbers, and the display
  // pass it comes from (0 before the first).
  const Framebuffer& taken() const { return *taken_; }
  long takenPass() const { return takenPass_; }

 private:
  void copyIfFree(const Framebuffer& pass);

  std::atomic<bool> wanted_{false};
  std::mutex mutex_;
  // Swapped, not copied, when the page takes a pass.
  std::unique_ptr<Framebuffer> offered_;
  std::unique_ptr<Framebuffer> taken_;
  bool fresh_ = false;
  long offeredPass_ = 0;  // under the mutex, as offered_
  long passes_ = 0;       // the program's own
  long takenPass_ = 0;    // the page's own
  // The page's own.
  std::unique_ptr<RgbaScreen> colours_;
};

}  // namespace ruitvlk
