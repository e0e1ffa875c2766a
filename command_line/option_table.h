// A command line described by one table: each option's name, the name of its value, its help
// text and what it does. The parser and the usage text both read the table, so an option is
// written once.
#pragma once

#include <charconv>
#include <functional>
#include <limits>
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
  // A one-letter form, "-h"; empty for none.
  std::string_view shortName = {};
};

// Applies the options in `args` (the arguments after the program name) in their order, up
// to one that ends the command line. A value follows its option as the next argument or after
// '=' in the same one ("--passes=5"). Returns the one-line reason of the first one refused: an
// unknown option, a missing value, a value given to an option without one, or what its own
// `apply` says, made printable.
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

// Reads the whole number that `text` spells into `target` when it is from `low` to `high`.
// Otherwise returns why not, naming the option: no whole number at all, or one too large or
// too small (also beyond what the type holds), with the limit it passes.
template <class Number>
std::optional<std::string> readWholeNumber(std::string_view name, std::string_view text, Number low,
                                           Number high, Number& target);

// An option without a value that sets `asked`.
CommandOption flagOption(std::string_view name, std::string help, bool& asked,
                         bool endsCommandLine = false);

// --help (also -h) and --version, the same in every program: each sets `asked` and ends the
// command line.
CommandOption helpOption(bool& asked);
CommandOption versionOption(bool& asked);

// What --version prints: "<program> <version>" and a new line.
std::string versionText(std::string_view program);

namespace detail {
// The refusals of readWholeNumber, in one place for every type; an empty `high` is none.
std::string notAWholeNumber(std::string_view name, std::string_view text, const std::string& low,
                            const std::string& high);
std::string tooLarge(std::string_view name, std::string_view text, const std::string& high);
std::string tooSmall(std::string_view name, std::string_view text, const std::string& low);
}  // namespace detail

template <class Number>
std::optional<std::string> readWholeNumber(std::string_view name, std::string_view text, Number low,
                                           Number high, Number& target) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool outOfType = error == std::errc::result_out_of_range;
  if (text.empty() || end != text.data() + text.size() || (error != std::errc{} && !outOfType)) {
    const bool unbounded = high == std::numeric_limits<Number>::max();
    return detail::notAWholeNumber(name, text, std::to_string(low),
                                   unbounded ? std::string() : std::to_string(high));
  }
  // Beyond what the type holds, a number is too large unless it has a minus sign.
  const bool negative = text.front() == '-';
  if (outOfType ? !negative : value > high) {
    return detail::tooLarge(name, text, std::to_string(high));
  }
  if (outOfType || value < low) {
    return detail::tooSmall(name, text, std::to_string(low));
  }
  target = value;
  return std::nullopt;
}

}  // namespace ruitvlk
