// Key values and the events that a key source delivers (the SDL window or a script), and the
// bounded keyboard queue that holds typed keys until the program takes them.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace ruitvlk {

// One character for a key that produces one; a zero character and the PC scan code for a key
// that produces none (function keys, arrows, Home, End, Page Up/Down, Insert, Delete).
using KeyValue = std::string;

// Key values of keys that produce no character.
KeyValue scanCodeKey(unsigned char scanCode);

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

 private:
  std::deque<KeyValue> keys_;
};

}  // namespace ruitvlk
