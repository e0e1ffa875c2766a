// The text form of key events that the replay tool's key scripts and the session files share:
// a token N:KEY, KEY one printable character or a name (space, enter, f1, shift, break...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/keys.h"

namespace ruitvlk {

// When, within its display pass, an event reached the program. A pass looks at the keyboard
// at its key poll; a pass whose key is "p" looks once more before the pause waits, waits for
// one event, and looks again in the key read that ends the pause.
enum class KeyMoment {
  Poll,     // the key poll of the pass
  Paused,   // after the key poll took its key, before the pause waited
  Wait,     // the event that ended a wait
  Resumed,  // after a wait ended
};

// One event of a key script or a session: KEY during display pass `pass`.
struct ScriptedKey {
  long pass;
  KeyEvent event;
  KeyMoment moment = KeyMoment::Poll;
};

// The event of one KEY; nothing for an unknown name.
std::optional<KeyEvent> parseKeyName(std::string_view key);
// KEY for an event; nothing for a key value without a name (no key of the window is one).
// Every modifier is written "shift": they all act alike.
std::optional<std::string> keyName(const KeyEvent& event);

// One token N:KEY, or the one-line reason why it is not one.
std::variant<ScriptedKey, std::string> parseKeyToken(std::string_view token);

}  // namespace ruitvlk
