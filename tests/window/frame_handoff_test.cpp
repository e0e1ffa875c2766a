#include "window/frame_handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace ruitvlk {
namespace {

using namespace std::chrono_literals;

// A pass told apart by one pixel.
Framebuffer pass(std::uint8_t mark) {
  Framebuffer framebuffer;
  framebuffer.at(kScreenWidth - 1, kScreenHeight - 1) = mark;
  return framebuffer;
}

std::uint8_t markOf(const Framebuffer& framebuffer) {
  return framebuffer.at(kScreenWidth - 1, kScreenHeight - 1);
}

TEST(FrameHandoff, ThePresenterTakesTheNewestPassAndARedrawShowsItAgainWhole) {
  FrameHandoff handoff;
  ASSERT_TRUE(handoff.offer(pass(1)));
  ASSERT_TRUE(handoff.offer(pass(2)));
  std::optional<FrameHandoff::Work> work = handoff.take();
  ASSERT_TRUE(work);
  EXPECT_EQ(markOf(*work->pass), 2) << "the older pass was not dropped";
  EXPECT_FALSE(work->whole);
  handoff.shown(1ms);

  // The pass offered after the take is a copy: changing the caller's pass changes nothing.
  Framebuffer third = pass(3);
  ASSERT_TRUE(handoff.offer(third));
  third = pass(9);
  handoff.requestRedraw();
  work = handoff.take();
  ASSERT_TRUE(work);
  EXPECT_EQ(markOf(*work->pass), 3);
  EXPECT_TRUE(work->whole) << "a redraw asked for with a new pass is lost";
  handoff.shown(1ms);

  handoff.requestRedraw();
  work = handoff.take();
  ASSERT_TRUE(work);
  EXPECT_EQ(markOf(*work->pass), 3) << "a redraw shows the pass last taken";
  EXPECT_TRUE(work->whole);
  handoff.shown(2ms);

  const TimeTally presents = handoff.presents();
  EXPECT_EQ(presents.count, 3);
  EXPECT_EQ(presents.time, 4ms);
}

TEST(FrameHandoff, ShowAndWaitReturnsOnceThePresenterHasShownThatPass) {
  // The presenter sleeps until it is woken, as the window's thread waits for its events.
  std::atomic<int> wakes{0};
  FrameHandoff handoff([&] {
    ++wakes;
    wakes.notify_one();
  });
  std::vector<std::uint8_t> shown;
  std::atomic<bool> done{false};
  std::thread presenter([&] {
    int seen = 0;
    while (!done) {
      wakes.wait(seen);
      seen = wakes.load();
      while (const std::optional<FrameHandoff::Work> work = handoff.take()) {
        // A slow present: showAndWait must not return before it is done.
        std::this_thread::sleep_for(20ms);
        shown.push_back(markOf(*work->pass));
        handoff.shown(20ms);
      }
    }
  });
  ASSERT_TRUE(handoff.offer(pass(1)));
  handoff.showAndWait(pass(2));
  // Read only after the wait: the presenter wrote it before it said the pass was shown.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 2);
  done = true;
  handoff.stop();
  ++wakes;
  wakes.notify_one();
  presenter.join();
}

TEST(FrameHandoff, StopEndsTheWaitForAShowAndLeavesNothingToTake) {
  int wakes = 0;
  FrameHandoff handoff([&] { ++wakes; });
  EXPECT_FALSE(handoff.take()) << "work before any offer";
  handoff.requestRedraw();
  EXPECT_EQ(wakes, 1) << "a redraw did not wake the presenter";
  handoff.stop();
  // Nobody presents any more: the wait ends at once, and what was asked for is not taken.
  handoff.showAndWait(pass(1));
  EXPECT_FALSE(handoff.take());
  EXPECT_EQ(handoff.presents().count, 0);
}

}  // namespace
}  // namespace ruitvlk
