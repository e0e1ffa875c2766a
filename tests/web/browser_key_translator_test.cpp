#include "web/browser_key_translator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace ruitvlk {
namespace {

struct KeyCase {
  BrowserKey key;
  std::optional<KeyEvent::Kind> kind;  // nothing: no event at all
  KeyValue value;
  bool browserDefault;
  bool screenshot = false;
};

std::string describe(const BrowserKey& key) {
  return std::string(key.key) + " / " + std::string(key.code) + (key.ctrl ? " +ctrl" : "") +
         (key.alt ? " +alt" : "") + (key.meta ? " +meta" : "") + (key.altGraph ? " +altgr" : "") +
         (key.repeat ? " (repeat)" : "");
}

TEST(BrowserKeyTranslator, SendsWhatTheWindowSends) {
  using Kind = KeyEvent::Kind;
  const KeyCase cases[] = {
      // Characters as typed, kept from the browser (space would scroll the page).
      {{.key = "2", .code = "Digit2"}, Kind::Key, "2", false},
      {{.key = "E", .code = "KeyE"}, Kind::Key, "E", false},
      {{.key = "+", .code = "NumpadAdd"}, Kind::Key, "+", false},
      {{.key = " ", .code = "Space"}, Kind::Key, " ", false},
      {{.key = "e", .code = "KeyE", .repeat = true}, Kind::Key, "e", false},
      // AltGr types, though Chromium may report Ctrl and Alt with it.
      {{.key = "@", .code = "Digit2", .ctrl = true, .alt = true, .altGraph = true},
       Kind::Key,
       "@",
       false},
      {{.key = "Enter", .code = "NumpadEnter"}, Kind::Key, "\r", false},
      {{.key = "Escape", .code = "Escape"}, Kind::Key, "\x1b", false},
      {{.key = "Tab", .code = "Tab"}, Kind::Key, "\t", false},
      {{.key = "Backspace", .code = "Backspace"}, Kind::Key, "\b", false},
      // Keys without a character: a zero and the PC scan code.
      {{.key = "ArrowUp", .code = "ArrowUp"}, Kind::Key, std::string("\0\x48", 2), false},
      {{.key = "ArrowDown", .code = "ArrowDown"}, Kind::Key, std::string("\0\x50", 2), false},
      {{.key = "Delete", .code = "Delete"}, Kind::Key, std::string("\0\x53", 2), false},
      // Function keys reach the program and stay the browser's (F5 reloads).
      {{.key = "F1", .code = "F1"}, Kind::Key, std::string("\0\x3B", 2), true},
      {{.key = "F10", .code = "F10"}, Kind::Key, std::string("\0\x44", 2), true},
      // Ctrl+Pause (Chromium calls it Cancel) and Ctrl+ScrollLock break; Pause alone does not.
      {{.key = "Cancel", .code = "Pause", .ctrl = true}, Kind::Break, "", false},
      {{.key = "Pause", .code = "Pause", .ctrl = true}, Kind::Break, "", false},
      {{.key = "ScrollLock", .code = "ScrollLock", .ctrl = true}, Kind::Break, "", false},
      {{.key = "Pause", .code = "Pause"}, Kind::Modifier, "", true},
      // Modifiers alone, dead keys, letters outside ASCII and shortcuts only go down; the
      // browser keeps its shortcuts.
      {{.key = "Shift", .code = "ShiftLeft"}, Kind::Modifier, "", true},
      {{.key = "Control", .code = "ControlLeft", .ctrl = true}, Kind::Modifier, "", true},
      {{.key = "Dead", .code = "Quote"}, Kind::Modifier, "", true},
      {{.key = "é", .code = "Digit2"}, Kind::Modifier, "", true},
      {{.key = "r", .code = "KeyR", .ctrl = true}, Kind::Modifier, "", true},
      {{.key = "ArrowLeft", .code = "ArrowLeft", .alt = true}, Kind::Modifier, "", true},
      {{.key = "t", .code = "KeyT", .meta = true}, Kind::Modifier, "", true},
      // A held key that types nothing does not go down again.
      {{.key = "Shift", .code = "ShiftLeft", .repeat = true}, std::nullopt, "", true},
      // F11 stays the browser's full screen; PrintScreen and F12 are the page's screenshot.
      {{.key = "F11", .code = "F11"}, std::nullopt, "", true},
      {{.key = "F12", .code = "F12"}, std::nullopt, "", false, true},
      {{.key = "PrintScreen", .code = "PrintScreen"}, std::nullopt, "", false, true},
      {{.key = "F12", .code = "F12", .repeat = true}, std::nullopt, "", false, false},
  };
  for (const KeyCase& c : cases) {
    const BrowserKeyDecision decision = translateBrowserKey(c.key);
    SCOPED_TRACE(describe(c.key));
    ASSERT_EQ(decision.event.has_value(), c.kind.has_value());
    if (c.kind) {
      EXPECT_EQ(decision.event->kind, *c.kind);
      EXPECT_EQ(decision.event->value, c.value);
    }
    EXPECT_EQ(decision.browserDefault, c.browserDefault);
    EXPECT_EQ(decision.screenshot, c.screenshot);
    EXPECT_FALSE(decision.timeKey) << "a program key is no time key";
  }
}

// The window's time keys are the page's, never the program's, and the browser does nothing
// with them (F5 would reload the page); with Alt or Meta they stay the browser's.
TEST(BrowserKeyTranslator, TakesTheTimeKeysForThePage) {
  const std::pair<BrowserKey, std::optional<TimeKey>> cases[] = {
      {{.key = "F5", .code = "F5"}, TimeKey::Hold},
      {{.key = "ArrowLeft", .code = "ArrowLeft", .repeat = true}, TimeKey::Back},
      {{.key = "ArrowRight", .code = "ArrowRight"}, TimeKey::Forward},
      {{.key = "PageUp", .code = "PageUp"}, TimeKey::BigBack},
      {{.key = "PageDown", .code = "PageDown"}, TimeKey::BigForward},
      {{.key = "PageUp", .code = "PageUp", .ctrl = true}, TimeKey::HugeBack},
      {{.key = "PageDown", .code = "PageDown", .shift = true}, TimeKey::HugeForward},
      {{.key = "Home", .code = "Home"}, TimeKey::First},
      {{.key = "End", .code = "End"}, TimeKey::LiveEnd},
      {{.key = "Insert", .code = "Insert"}, TimeKey::Branch},
      {{.key = "F5", .code = "F5", .ctrl = true}, std::nullopt},
      {{.key = "Home", .code = "Home", .alt = true}, std::nullopt},
  };
  for (const auto& [key, time] : cases) {
    SCOPED_TRACE(describe(key));
    const BrowserKeyDecision decision = translateBrowserKey(key);
    EXPECT_EQ(decision.timeKey, time);
    if (time) {
      EXPECT_FALSE(decision.event);
      EXPECT_FALSE(decision.browserDefault);
    }
  }
}

}  // namespace
}  // namespace ruitvlk
