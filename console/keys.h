// Key values and the events that a key source delivers (the SDL window or a script), and the
// bounded keyboard queue that holds typed keys until the program takes them.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ruitvlk {

// One character for a key that produces one; a zero character and the PC scan code for a key
// that produces none (function keys, arrows, Home, End, Page Up/Down, Insert, Delete).
using KeyValue = std::string;

// Key values of keys that produce no character.
KeyValue scanCodeKey(unsigned char scanCode);

// PC scan codes of the keys without a character that the window delivers.
inline constexpr unsigned char kScanF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr unsigned char kScanF10 = 0x44;
inline constexpr unsigned char kScanF11 = 0x85;
inline constexpr unsigned char kScanF12 = 0x86;
inline constexpr unsigned char kScanHome = 0x47;
inline constexpr unsigned char kScanUp = 0x48;
inline constexpr unsigned char kScanPageUp = 0x49;
inline constexpr unsigned char kScanLeft = 0x4B;
inline constexpr unsigned char kScanRight = 0x4D;
inline constexpr unsigned char kScanEnd = 0x4F;
inline constexpr unsigned char kScanDown = 0x50;
inline constexpr unsigned char kScanPageDown = 0x51;
inline constexpr unsigned char kScanInsert = 0x52;
inline constexpr unsigned char kScanDelete = 0x53;

// Control keys that produce a character.
inline constexpr std::string_view kKeyEnter = "\r";
inline constexpr std::string_view kKeyEscape = "\x1b";
inline constexpr std::string_view kKeyTab = "\t";
inline constexpr std::string_view kKeyBackspace = "\b";

// The key value of a named key: space, enter, esc, tab, backspace, up, down, left, right,
// home, end, pgup, pgdn, ins, del, f1..f12 (lower case, as a key script writes them).
// Nothing for any other name.
std::optional<KeyValue> keyValueForName(std::string_view name);
// The name of a key value that keyValueForName knows; nothing for any other value.
std::optional<std::string_view> nameOfKeyValue(const KeyValue& value);

struct KeyEvent {
  enum class Kind {
    Key,       // a key that queues its value
    Modifier,  // Shift, Ctrl or Alt alone: goes down, queues nothing
    Break,     // Ctrl+Break: sets the break request, never queued
    Close,     // the window was closed or the process told to stop: ends like the space bar
  };
  Kind kind;
  KeyValue value;  // only for Kind::Key
};

inline KeyEvent keyEvent(KeyValue value) {
  return {KeyEvent::Kind::Key, std::move(value)};
}
inline KeyEvent modifierEvent() {
  return {KeyEvent::Kind::Modifier, {}};
}
inline KeyEvent breakEvent() {
  return {KeyEvent::Kind::Break, {}};
}
inline KeyEvent closeEvent() {
  return {KeyEvent::Kind::Close, {}};
}

// Where key events come from.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next event that has already happened, if any. Never waits.
  virtual std::optional<KeyEvent> nextEvent() = 0;
  // Waits for the next event. Returns nothing when no event can ever come again (a script
  // that is used up).
  virtual std::optional<KeyEvent> waitEvent() = 0;
};

// Oldest first. When full it keeps what it has and drops the new key, as a PC keyboard
// buffer does.
class KeyboardQueue {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Returns false when the key was dropped.
  bool push(KeyValue key);
  std::optional<KeyValue> pop();
  void clear() { keys_.clear(); }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  const std::deque<KeyValue>& keys() const { return keys_; }

 private:
  std::deque<KeyValue> keys_;
};

}  // namespace ruitvlk
