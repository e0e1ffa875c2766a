// Turns the page's key-down events into the program's key events, as the window turns SDL's:
// the character a key types, or else its PC key value, or else a bare key-down (a Modifier
// event); Ctrl+Pause and Ctrl+ScrollLock as a break. Keys held with Ctrl, Alt or Meta are the
// browser's shortcuts and keep their default action; PrintScreen and F12 take a screenshot,
// and F11 stays the browser's full-screen key. The window's time keys are the page's time
// keys, with F5 (which would reload the page) kept from the browser, and Shift+PageUp and
// Shift+PageDown beside the Ctrl ones, which some browsers keep for their tabs.
#pragma once

#include <optional>
#include <string_view>

#include "console/keys.h"
#include "runs/time_keys.h"

namespace ruitvlk {

// One KeyboardEvent of the page, by its `key` and `code` values and its flags.
struct BrowserKey {
  std::string_view key;
  std::string_view code;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool altGraph = false;  // AltGr: Ctrl and Alt may be reported with it, but it types
  bool repeat = false;
  bool shift = false;
};

struct BrowserKeyDecision {
  // What the program's keyboard gets, if anything.
  std::optional<KeyEvent> event;
  // The page saves a screenshot.
  bool screenshot = false;
  // The browser's default action for the key goes on (scrolling, shortcuts, focus moves).
  bool browserDefault = true;
  // A time key for the page's hold, never the program's.
  std::optional<TimeKey> timeKey;
};

BrowserKeyDecision translateBrowserKey(const BrowserKey& key);

}  // namespace ruitvlk
