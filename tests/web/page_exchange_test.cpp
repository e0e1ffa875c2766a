// The two things the page and the program thread hand each other: keys and frames.
#include <gtest/gtest.h>

#include <thread>

#include "web/page_frames.h"
#include "web/page_key_source.h"

namespace ruitvlk {
namespace {

TEST(PageKeySource, TakesKeysOnlyWhileARunIsOpen) {
  BreakRequest breakRequest;
  PageKeySource keys(breakRequest);
  keys.press(keyEvent("1"));
  keys.open();
  EXPECT_FALSE(keys.nextEvent()) << "a key pressed before the run";
  keys.press(keyEvent("2"));
  keys.close();
  keys.open();
  EXPECT_FALSE(keys.nextEvent()) << "a key of the last run";

  for (std::size_t i = 0; i < PageKeySource::kCapacity + 5; ++i) {
    keys.press(keyEvent("x"));
  }
  std::size_t taken = 0;
  while (keys.nextEvent()) {
    ++taken;
  }
  EXPECT_EQ(taken, PageKeySource::kCapacity);
}

TEST(PageKeySource, ABreakIsAnEventThatEndsAWaitAndNoRequestUntilTheConsoleTakesIt) {
  BreakRequest breakRequest;
  PageKeySource keys(breakRequest);
  keys.open();
  std::thread page([&] { keys.press(breakEvent()); });
  const auto event = keys.waitEvent();
  page.join();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, KeyEvent::Kind::Break);
  EXPECT_FALSE(breakRequest.pending()) << "a break that acts before a key poll cannot be replayed";
  breakRequest.set();
  keys.open();
  EXPECT_FALSE(breakRequest.pending()) << "a new run starts without the old break";
}

TEST(PageFrames, CopiesAPassOnlyWhenThePageAskedForOne) {
  PageFrames frames;
  Framebuffer pass;
  pass.at(0, 0) = 13;
  pass.at(639, 479) = 9;
  frames.offer(pass);
  EXPECT_EQ(frames.takeNewest(), nullptr) << "nobody asked";

  frames.request();
  frames.offer(pass);
  pass.at(0, 0) = 1;
  frames.offer(pass);  // one copy per request: this one stays with the program
  const RgbaScreen* shown = frames.takeNewest();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ((*shown)[0], 0xFF);
  EXPECT_EQ((*shown)[1], 0x55);
  EXPECT_EQ((*shown)[2], 0xFF);
  EXPECT_EQ((*shown)[3], 0xFF);
  const std::size_t last = (640 * 480 - 1) * 4;
  EXPECT_EQ((*shown)[last], 0x55);
  EXPECT_EQ((*shown)[last + 2], 0xFF);
  EXPECT_EQ(frames.takeNewest(), nullptr) << "no new pass since";

  // A screen the program waits on is handed over unasked.
  frames.publish(pass);
  shown = frames.takeNewest();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ((*shown)[2], 0xAA);
}

}  // namespace
}  // namespace ruitvlk
