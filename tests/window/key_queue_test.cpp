#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "window/window_key_queue.h"

namespace ruitvlk {
namespace {

using namespace std::chrono_literals;

TEST(WindowKeyQueue, KeysComeInOrderACloseFirstAndOnceAndAFullQueueDropsTheNew) {
  BreakRequest breakRequest;
  WindowKeyQueue keys(breakRequest);
  EXPECT_FALSE(keys.nextEvent());
  for (std::size_t i = 0; i < WindowKeyQueue::kCapacity + 3; ++i) {
    keys.press(keyEvent(KeyValue(1, static_cast<char>('a' + i % 26))));
  }
  keys.close();
  keys.close();
  std::optional<KeyEvent> event = keys.nextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, KeyEvent::Kind::Close) << "a close waits behind the keys";
  std::size_t taken = 0;
  while ((event = keys.nextEvent())) {
    ASSERT_EQ(event->kind, KeyEvent::Kind::Key) << "a second close";
    EXPECT_EQ(event->value, KeyValue(1, static_cast<char>('a' + taken % 26)));
    ++taken;
  }
  EXPECT_EQ(taken, WindowKeyQueue::kCapacity);
  // A close that was taken is not given again: every taker of a Close ends the program, and
  // the break's look at the typed keys takes until none is left.
  keys.close();
  EXPECT_FALSE(keys.nextEvent());
}

// The window hears each wait begin and end (its title says "paused" meanwhile); a look that
// never waits is no wait.
TEST(WindowKeyQueue, AWaitEndsWithAKeyFromTheWindowsThreadOrWithABreakRequest) {
  BreakRequest breakRequest;
  WindowKeyQueue keys(breakRequest);
  std::vector<bool> waits;
  keys.onWait([&waits](bool waiting) { waits.push_back(waiting); });
  std::thread window([&] {
    std::this_thread::sleep_for(20ms);
    keys.press(modifierEvent());
  });
  std::optional<KeyEvent> event = keys.waitEvent();
  window.join();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, KeyEvent::Kind::Modifier);
  EXPECT_FALSE(keys.nextEvent());
  EXPECT_EQ(waits, (std::vector<bool>{true, false}));

  // A signal handler sets the request and wakes nobody; the wait still sees it.
  std::thread signal([&] {
    std::this_thread::sleep_for(20ms);
    breakRequest.set();
  });
  event = keys.waitEvent();
  signal.join();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, KeyEvent::Kind::Break);
}

TEST(WindowKeyQueue, TimeKeysTakeTheirOwnChannelAndAHeldWaitEndsWhenTheRunMustEnd) {
  BreakRequest breakRequest;
  WindowKeyQueue keys(breakRequest);
  std::vector<TimeKey> inPause;
  keys.takeTimeKeys([&] {
    while (const std::optional<TimeKey> key = keys.takeTimeKey()) {
      inPause.push_back(*key);
    }
  });
  EXPECT_FALSE(keys.takeTimeKey());

  // Held: a program key waits for the run while the window's thread brings a time key.
  keys.press(keyEvent(KeyValue(1, 'p')));
  std::thread window([&] {
    std::this_thread::sleep_for(20ms);
    keys.pressTimeKey(TimeKey::Back);
  });
  EXPECT_EQ(keys.waitTimeKey(), TimeKey::Back);
  window.join();

  // In the program's wait a time key goes to keyInPause first, then the waiting key comes.
  keys.pressTimeKey(TimeKey::Hold);
  std::optional<KeyEvent> event = keys.waitEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->value, KeyValue(1, 'p'));
  EXPECT_EQ(inPause, std::vector<TimeKey>{TimeKey::Hold});

  // A held wait ends with nothing once the window closes, or a break waits, or SIGINT is set.
  std::thread closing([&] {
    std::this_thread::sleep_for(20ms);
    keys.close();
  });
  EXPECT_FALSE(keys.waitTimeKey());
  closing.join();
  ASSERT_TRUE(keys.nextEvent());
  keys.press(breakEvent());
  EXPECT_FALSE(keys.waitTimeKey());
  ASSERT_TRUE(keys.nextEvent());
  std::thread signal([&] {
    std::this_thread::sleep_for(20ms);
    breakRequest.set();
  });
  EXPECT_FALSE(keys.waitTimeKey());
  signal.join();
}

}  // namespace
}  // namespace ruitvlk
