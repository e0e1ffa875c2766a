#include "web/browser_key_translator.h"

#include <array>
#include <utility>

namespace ruitvlk {
namespace {

bool isBreak(const BrowserKey& key) {
  // Chromium names Ctrl+Pause "Cancel"; the code still says which key it was.
  return key.ctrl && (key.code == "Pause" || key.code == "ScrollLock" || key.key == "Pause" ||
                      key.key == "Cancel" || key.key == "ScrollLock");
}

// Keys that type a control character.
std::optional<std::string_view> controlCharacter(std::string_view key) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kKeys{{
      {"Enter", kKeyEnter},
      {"Escape", kKeyEscape},
      {"Tab", kKeyTab},
      {"Backspace", kKeyBackspace},
  }};
  for (const auto& [name, character] : kKeys) {
    if (key == name) {
      return character;
    }
  }
  return std::nullopt;
}

// Keys that never type text, with their PC scan codes, as the window sends them. F11 and
// F12 are not among them: full screen and the screenshot.
std::optional<unsigned char> scanCode(std::string_view key) {
  constexpr std::array<std::pair<std::string_view, unsigned char>, 10> kKeys{{
      {"Home", kScanHome},
      {"ArrowUp", kScanUp},
      {"PageUp", kScanPageUp},
      {"ArrowLeft", kScanLeft},
      {"ArrowRight", kScanRight},
      {"End", kScanEnd},
      {"ArrowDown", kScanDown},
      {"PageDown", kScanPageDown},
      {"Insert", kScanInsert},
      {"Delete", kScanDelete},
  }};
  for (const auto& [name, code] : kKeys) {
    if (key == name) {
      return code;
    }
  }
  return std::nullopt;
}

// F1..F10.
std::optional<unsigned char> functionKeyCode(std::string_view key) {
  if (key.size() == 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    return static_cast<unsigned char>(kScanF1 + (key[1] - '1'));
  }
  if (key == "F10") {
    return kScanF10;
  }
  return std::nullopt;
}

// The window's time keys, by the browser's names.
std::optional<TimeKey> timeKey(const BrowserKey& key) {
  if (key.alt || key.meta) {
    return std::nullopt;
  }
  const bool big = key.ctrl || key.shift;
  constexpr std::array<std::pair<std::string_view, TimeKey>, 6> kKeys{{
      {"F5", TimeKey::Hold},
      {"ArrowLeft", TimeKey::Back},
      {"ArrowRight", TimeKey::Forward},
      {"Home", TimeKey::First},
      {"End", TimeKey::LiveEnd},
      {"Insert", TimeKey::Branch},
  }};
  if (key.key == "PageUp") {
    return big ? TimeKey::HugeBack : TimeKey::BigBack;
  }
  if (key.key == "PageDown") {
    return big ? TimeKey::HugeForward : TimeKey::BigForward;
  }
  for (const auto& [name, time] : kKeys) {
    if (key.key == name && !key.ctrl) {
      return time;
    }
  }
  return std::nullopt;
}

bool isPrintableAscii(std::string_view key) {
  return key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F;
}

}  // namespace

BrowserKeyDecision translateBrowserKey(const BrowserKey& key) {
  if (isBreak(key)) {
    return {breakEvent(), false, false, std::nullopt};
  }
  if (key.key == "PrintScreen" || key.key == "F12") {
    return {std::nullopt, !key.repeat, false, std::nullopt};
  }
  // The browser's full screen, as the window's own: the program never sees it.
  if (key.key == "F11") {
    return {};
  }
  if (const auto time = timeKey(key)) {
    return {std::nullopt, false, false, time};
  }
  // A function key reaches the program and stays the browser's too (F5 reloads, F6 goes to
  // the address bar): the program acts on none of them.
  if (const auto code = functionKeyCode(key.key)) {
    return {keyEvent(scanCodeKey(*code)), false, true, std::nullopt};
  }
  const bool shortcut = (key.ctrl || key.alt || key.meta) && !key.altGraph;
  if (!shortcut) {
    if (const auto character = controlCharacter(key.key)) {
      return {keyEvent(KeyValue(*character)), false, false, std::nullopt};
    }
    if (const auto code = scanCode(key.key)) {
      return {keyEvent(scanCodeKey(*code)), false, false, std::nullopt};
    }
    if (isPrintableAscii(key.key)) {
      return {keyEvent(KeyValue(key.key)), false, false, std::nullopt};
    }
  }
  // Modifiers alone, dead keys, letters outside ASCII, shortcuts: a key went down, which ends
  // a pause, and nothing is queued. A held key does not go down again.
  if (key.repeat) {
    return {};
  }
  return {modifierEvent(), false, true, std::nullopt};
}

}  // namespace ruitvlk
