/*
 * Translates key names to key values and back through two constant tables, and keeps typed keys in
 * a bounded queue. Both directions scan the same tables, whose names and values are all distinct,
 * so a known name survives the round trip. Matching is exact, so "Up" finds nothing.
 */
#include "console/keys.h"

#include <array>

namespace ruitvlk {

KeyValue scanCodeKey(unsigned char scanCode) {
  // The braces make a string of two characters, the zero included; with parentheses the zero would
  // be taken as a count and the string would be empty.
  return KeyValue{'\0', static_cast<char>(scanCode)};
}

namespace {

struct CharacterName {
  std::string_view name;
  std::string_view value;
};
struct ScanCodeName {
  std::string_view name;
  unsigned char scanCode;
};
constexpr std::array<CharacterName, 5> kCharacterNames{{
    {"space", " "},
    {"enter", kKeyEnter},
    {"esc", kKeyEscape},
    {"tab", kKeyTab},
    {"backspace", kKeyBackspace},
}};
// F2 to F9 are offsets from F1: f5 is 0x3B + 4 = 0x3F.
constexpr std::array<ScanCodeName, 22> kScanCodeNames{{
    {"up", kScanUp},      {"down", kScanDown},  {"left", kScanLeft},   {"right", kScanRight},
    {"home", kScanHome},  {"end", kScanEnd},    {"pgup", kScanPageUp}, {"pgdn", kScanPageDown},
    {"ins", kScanInsert}, {"del", kScanDelete}, {"f1", kScanF1},       {"f2", kScanF1 + 1},
    {"f3", kScanF1 + 2},  {"f4", kScanF1 + 3},  {"f5", kScanF1 + 4},   {"f6", kScanF1 + 5},
    {"f7", kScanF1 + 6},  {"f8", kScanF1 + 7},  {"f9", kScanF1 + 8},   {"f10", kScanF10},
    {"f11", kScanF11},    {"f12", kScanF12},
}};

}  // namespace

std::optional<KeyValue> keyValueForName(std::string_view name) {
  for (const CharacterName& named : kCharacterNames) {
    if (name == named.name) {
      return KeyValue{named.value};
    }
  }
  for (const ScanCodeName& named : kScanCodeNames) {
    if (name == named.name) {
      return scanCodeKey(named.scanCode);
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> nameOfKeyValue(const KeyValue& value) {
  for (const CharacterName& named : kCharacterNames) {
    if (value == named.value) {
      return named.name;
    }
  }
  for (const ScanCodeName& named : kScanCodeNames) {
    if (value == scanCodeKey(named.scanCode)) {
      return named.name;
    }
  }
  return std::nullopt;
}

bool KeyboardQueue::push(KeyValue key) {
  // Checked before appending, so the size never passes 15: a sixteenth key leaves the queue
  // unchanged.
  if (keys_.size() >= kCapacity) {
    return false;
  }
  keys_.push_back(std::move(key));
  return true;
}

std::optional<KeyValue> KeyboardQueue::pop() {
  if (keys_.empty()) {
    return std::nullopt;
  }
  KeyValue oldest = std::move(keys_.front());
  keys_.pop_front();
  return oldest;
}

}  // namespace ruitvlk
