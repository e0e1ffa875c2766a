/*
 * Maps key events to text and back, and splits a token into its pass and its event. The token does
 * not carry a moment, so parseKeyToken leaves that at its default, Poll, for the caller to change.
 */
#include "session/key_tokens.h"

#include <charconv>

namespace ruitvlk {

namespace {

bool isPrintableCharacter(char c) {
  // Space is excluded and goes by its name. Bytes above 127 fail one of the two comparisons
  // whether char is signed or not.
  return c > ' ' && c < 127;
}

}  // namespace

std::optional<KeyEvent> parseKeyName(std::string_view key) {
  if (key.size() == 1 && isPrintableCharacter(key[0])) {
    return keyEvent(std::string(key));
  }
  if (key == "shift" || key == "ctrl" || key == "alt") {
    return modifierEvent();
  }
  if (key == "break") {
    return breakEvent();
  }
  if (key == "close") {
    return closeEvent();
  }
  if (auto value = keyValueForName(key)) {
    return keyEvent(*value);
  }
  return std::nullopt;
}

std::optional<std::string> keyName(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::Modifier:
      return "shift";
    case KeyEvent::Kind::Break:
      return "break";
    case KeyEvent::Kind::Close:
      return "close";
    case KeyEvent::Kind::Key:
      break;
  }
  if (event.value.size() == 1 && isPrintableCharacter(event.value[0])) {
    return event.value;
  }
  if (auto name = nameOfKeyValue(event.value)) {
    return std::string(*name);
  }
  return std::nullopt;
}

std::variant<ScriptedKey, std::string> parseKeyToken(std::string_view token) {
  const std::string quoted = "key token '" + std::string(token) + "'";
  // The first colon splits the token, so "5::" is the colon key in pass 5.
  const auto colon = token.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    return quoted + " is not of the form N:KEY";
  }
  long pass = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + colon, pass);
  // The number must reach right up to the colon, which refuses "1x:a". A minus sign does parse, so
  // "-3:a" gets as far as the range check below.
  if (error != std::errc{} || end != token.data() + colon) {
    return quoted + " does not start with a pass number N:";
  }
  if (pass < 1) {
    return quoted + ": the pass number must be at least 1";
  }
  const auto event = parseKeyName(token.substr(colon + 1));
  if (!event) {
    return quoted + ": unknown key";
  }
  return ScriptedKey{pass, *event};
}

}  // namespace ruitvlk
