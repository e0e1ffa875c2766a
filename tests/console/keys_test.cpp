/*
 * Checks the bounded keyboard queue and the values that stand for keys. A key is a string: one
 * character for ordinary keys, or a zero character and a scan code for the others, and names such
 * as "up" map to the same values.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace ruitvlk {
namespace {

TEST(KeyboardQueue, TakesOldestFirstAndDropsKeysBeyondItsCapacity) {
  KeyboardQueue queue;
  for (std::size_t i = 0; i < KeyboardQueue::kCapacity; ++i) {
    EXPECT_TRUE(queue.push(std::string(1, static_cast<char>('a' + i))));
  }
  // A refused push changes nothing: the pops below still return the first fifteen keys in order.
  EXPECT_FALSE(queue.push("z"));
  EXPECT_EQ(queue.size(), 15u);
  for (std::size_t i = 0; i < KeyboardQueue::kCapacity; ++i) {
    EXPECT_EQ(queue.pop(), std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(queue.pop(), std::nullopt);
  // Room again once keys are taken.
  EXPECT_TRUE(queue.push("z"));
  EXPECT_EQ(queue.pop(), "z");
}

TEST(KeyValues, ScanCodeKeysAreAZeroCharacterThenTheCode) {
  const KeyValue up = scanCodeKey(kScanUp);
  // The size shows that the leading zero character is counted and does not end the string.
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0], '\0');
  EXPECT_EQ(static_cast<unsigned char>(up[1]), 0x48);
  // 0x86 is negative where char is signed, so the cast is needed before comparing.
  EXPECT_EQ(static_cast<unsigned char>(scanCodeKey(kScanF12)[1]), 0x86);
}

TEST(KeyValues, NamesOfKeys) {
  const struct {
    const char* name;
    KeyValue value;
  } cases[] = {
      {"space", " "},
      {"enter", "\r"},
      {"esc", "\x1b"},
      {"tab", "\t"},
      {"backspace", "\b"},
      {"up", scanCodeKey(0x48)},
      {"down", scanCodeKey(0x50)},
      {"left", scanCodeKey(0x4B)},
      {"right", scanCodeKey(0x4D)},
      {"home", scanCodeKey(0x47)},
      {"end", scanCodeKey(0x4F)},
      {"pgup", scanCodeKey(0x49)},
      {"pgdn", scanCodeKey(0x51)},
      {"ins", scanCodeKey(0x52)},
      {"del", scanCodeKey(0x53)},
      {"f1", scanCodeKey(0x3B)},
      {"f2", scanCodeKey(0x3C)},
      {"f9", scanCodeKey(0x43)},
      {"f10", scanCodeKey(0x44)},
      {"f11", scanCodeKey(0x85)},
      {"f12", scanCodeKey(0x86)},
  };
  // F1 to F10 run on from 0x3B, so F10 is 0x3B + 9 = 0x44, but F11 jumps to 0x85.
  for (const auto& c : cases) {
    EXPECT_EQ(keyValueForName(c.name), c.value) << c.name;
  }
  // Names must match exactly: case, a leading zero and a trailing space all count.
  for (const char* unknown : {"", "f0", "f13", "f01", "Space", "a", "shift", "pgup "}) {
    EXPECT_EQ(keyValueForName(unknown), std::nullopt) << '"' << unknown << '"';
  }
}

}  // namespace
}  // namespace ruitvlk
