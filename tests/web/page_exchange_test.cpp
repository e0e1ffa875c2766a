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

// The time keys come on their own channel: a dragged time line leaves only its last place, a
// hold's wait ends without a key once a break waits, and a time key that comes while the
// program waits in its pause is handed to the hold before the pause's own keys.
TEST(PageKeySource, TimeKeysComeOnAChannelOfTheirOwn) {
  BreakRequest breakRequest;
  PageKeySource keys(breakRequest);
  keys.pressTimeKey(TimeKey::Hold);
  keys.open();
  EXPECT_FALSE(keys.takeTimeKey()) << "a time key pressed before the run";

  keys.pressTimeKey(TimeKey::GoTo, 10);
  keys.pressTimeKey(TimeKey::GoTo, 20);
  keys.pressTimeKey(TimeKey::Back);
  keys.pressTimeKey(TimeKey::GoTo, 30);
  EXPECT_EQ(keys.takeTimeKey(), TimeKey::GoTo);
  EXPECT_EQ(keys.goToPass(), 20);
  EXPECT_EQ(keys.takeTimeKey(), TimeKey::Back);
  EXPECT_EQ(keys.takeTimeKey(), TimeKey::GoTo);
  EXPECT_EQ(keys.goToPass(), 30);
  EXPECT_FALSE(keys.nextEvent()) << "a time key reached the program";

  keys.press(keyEvent("e"));
  std::thread page([&] { keys.press(breakEvent()); });
  page.join();
  EXPECT_FALSE(keys.waitTimeKey()) << "a held run must go on to its break";

  keys.open();
  int inPause = 0;
  keys.takeTimeKeys([&] {
    ++inPause;
    EXPECT_EQ(keys.takeTimeKey(), TimeKey::Hold);
  });
  std::thread typist([&] {
    keys.pressTimeKey(TimeKey::Hold);
    keys.press(keyEvent("z"));
  });
  typist.join();
  const auto event = keys.waitEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->value, KeyValue("z"));
  EXPECT_EQ(inPause, 1);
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
