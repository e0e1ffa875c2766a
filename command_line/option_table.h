// A command line described by one table: each option's name, the name of its value, its help
// text and what it does. The parser and the usage text both read the table, so an option is
// written once.
#pragma once

#include <charconv>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ruitvlk {

struct CommandOption {
  std::string_view name;       // "--passes"
  std::string_view valueName;  // "N"; empty for an option that takes no value
  // One or more lines; a '\n' starts a continuation line in the usage text.
  std::string help;
  // Takes the option's value (empty for an option without one); returns why it is refused.
  std::function<std::optional<std::string>(const std::string& value)> apply;
  // The arguments after this option are not looked at (--help, --version).
  bool endsCommandLine = false;
};

// Applies the options in `args` (the arguments after the program name) in their order, up
// to one that ends the command line. Returns the one-line reason of the first one refused: an
// unknown option, a missing value, or what its own `apply` says, made printable.
std::optional<std::string> parseCommandLine(std::span<const CommandOption> table,
                                            const std::vector<std::string>& args);

// The text with each control character written as \xNN, so that a message which quotes an
// argument stays one line and sends the terminal nothing but text.
std::string printableText(std::string_view text);

// "usage: <program> [--a X] [--b]...", the description, then one aligned line per option.
std::string usageText(std::string_view program, std::string_view description,
                      std::span<const CommandOption> table);

// The number that the whole of `text` spells, in decimal, with no sign for an unsigned type;
// nothing for an empty text, anything more, or a value out of the type's range.
template <class Number>
std::optional<Number> parseWholeNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// An option without a value that sets `asked`.
CommandOption flagOption(std::string_view name, std::string help, bool& asked,
                         bool endsCommandLine = false);

// --help and --version, the same in every program: each sets `asked` and ends the command
// line.
CommandOption helpOption(bool& asked);
CommandOption versionOption(bool& asked);

// What --version prints: "<program> <version>" and a new line.
std::string versionText(std::string_view program);

}  // namespace ruitvlk
