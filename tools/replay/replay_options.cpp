/*
 * Turns the command line into a ReplayOptions or into a sentence that tells why it is refused. The
 * handlers in the option table write through references into one ReplayOptions object while
 * parseCommandLine goes through the arguments, calling on the clock, number and key script parsers
 * below for the harder values. Rules that involve two options are checked only once the arguments
 * have been read, so the order in which they are given does not matter.
 */
#include "tools/replay/replay_options.h"

#include <charconv>
#include <functional>
#include <sstream>

#include "builds/clock.h"
#include "command_line/option_table.h"

namespace ruitvlk::replay {

namespace {

// Accepts a number only if it fills the whole text: "12x", " 12" and "+12" are refused, and so is
// a value too large for Number. A minus sign passes for signed types alone.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<KeyEvent> parseKeyName(std::string_view key) {
  // A space cannot be given as itself, since tokens are split at white space; it has to be named.
  // Bytes above 126 fail one of the two comparisons whether char is signed or not.
  if (key.size() == 1 && key[0] > ' ' && key[0] < 127) {
    return KeyEvent{KeyEvent::Kind::Key, std::string(key)};
  }
  // Modifier and break events carry no key value, so they are settled before the lookup of named
  // keys.
  if (key == "shift" || key == "ctrl" || key == "alt") {
    return KeyEvent{KeyEvent::Kind::Modifier, {}};
  }
  if (key == "break") {
    return KeyEvent{KeyEvent::Kind::Break, {}};
  }
  if (auto value = keyValueForName(key)) {
    return KeyEvent{KeyEvent::Kind::Key, *value};
  }
  return std::nullopt;
}

}  // namespace

// Returns microseconds since midnight, or nothing if the text has another shape or a field is out
// of range.
std::optional<std::int64_t> parseClock(const std::string& text) {
  // Exactly HH:MM:SS.CC.
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
    return std::nullopt;
  }
  // Unsigned fields: two digits each, no sign.
  const auto hours = parseNumber<unsigned>(std::string_view(text).substr(0, 2));
  const auto minutes = parseNumber<unsigned>(std::string_view(text).substr(3, 2));
  const auto seconds = parseNumber<unsigned>(std::string_view(text).substr(6, 2));
  const auto hundredths = parseNumber<unsigned>(std::string_view(text).substr(9, 2));
  // The hundredths need no upper limit, as two digits cannot exceed 99.
  if (!hours || !minutes || !seconds || !hundredths || *hours > 23 || *minutes > 59 ||
      *seconds > 59) {
    return std::nullopt;
  }
  // 01:02:03.04 gives 3723 seconds, then 372304 hundredths, then 3723040000 microseconds. That is
  // more than 32 bits hold, hence the widening before the first multiplication.
  const std::int64_t total =
      ((std::int64_t{*hours} * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
  return total * 10000;
}

// The first bad token ends the parsing, and its message is returned in place of the keys read so
// far. A script without tokens gives an empty list, not an error. The keys keep their script order
// and are not sorted by pass here.
std::variant<std::vector<ScriptedKey>, std::string> parseKeyScript(const std::string& script) {
  std::vector<ScriptedKey> keys;
  std::istringstream tokens(script);
  std::string token;
  while (tokens >> token) {
    // The first colon separates pass and key, so "3::" types a colon at pass 3.
    const auto colon = token.find(':');
    if (colon == std::string::npos || colon == 0) {
      return "key token '" + token + "' is not of the form N:KEY";
    }
    const auto pass = parseNumber<long>(std::string_view(token).substr(0, colon));
    if (!pass) {
      return "key token '" + token + "' does not start with a pass number N:";
    }
    if (*pass < 1) {
      return "key token '" + token + "': the pass number must be at least 1";
    }
    const auto event = parseKeyName(std::string_view(token).substr(colon + 1));
    if (!event) {
      return "key token '" + token + "': unknown key";
    }
    keys.push_back({*pass, *event});
  }
  return keys;
}

namespace {

constexpr std::string_view kDescription =
    "Runs the program headless from a fixed clock and a key script, then writes what it\n"
    "asked for.\n";

// A file name option: any non-empty path.
std::function<std::optional<std::string>(const std::string&)> pathInto(std::string& target,
                                                                       std::string_view name) {
  // The handler keeps a reference to the target and a view of the name, so both must outlive it.
  return [&target, name](const std::string& value) -> std::optional<std::string> {
    if (value.empty()) {
      return std::string(name) + " needs a file name";
    }
    target = value;
    return std::nullopt;
  };
}

// The options, each written once: the parser and the usage text both read this table.
std::vector<CommandOption> optionTable(ReplayOptions& options) {
  using Refusal = std::optional<std::string>;
  // The handlers hold references to options, so the table must not be used after that object is
  // gone.
  return {
      {"--build", "1|2", "the services of ruitvlk (1, the default) or ruitvlk2 (2)",
       [&options](const std::string& value) -> Refusal {
         if (value != "1" && value != "2") {
           return "--build must be 1 or 2, not '" + value + "'";
         }
         // The check above leaves only "1" or "2", so this yields the number 1 or 2.
         options.build = value[0] - '0';
         return std::nullopt;
       }},
      {"--clock", "HH:MM:SS.CC", "the time of day the start-up reads (default: now)",
       [&options](const std::string& value) -> Refusal {
         options.clockMicroseconds = parseClock(value);
         if (!options.clockMicroseconds) {
           return "--clock must be a time of day HH:MM:SS.CC, not '" + value + "'";
         }
         return std::nullopt;
       }},
      {"--ticks", "T",
       "build 2 only, instead of --clock: the timer tick count since midnight,\n"
       "0 <= T < " +
           std::to_string(kTicksPerDay),
       [&options](const std::string& value) -> Refusal {
         // Read as an unsigned number, so a negative count is refused by the parser and only the
         // upper limit is left to test.
         const auto ticks = parseNumber<std::uint32_t>(value);
         if (!ticks || *ticks >= kTicksPerDay) {
           return "--ticks must be a whole number from 0 to " + std::to_string(kTicksPerDay - 1) +
                  ", not '" + value + "'";
         }
         options.ticks = ticks;
         return std::nullopt;
       }},
      {"--keys", "SCRIPT",
       "space-separated tokens N:KEY, KEY typed during display pass N just\n"
       "before its key poll; KEY is one printable character or one of space\n"
       "enter esc tab backspace up down left right home end pgup pgdn ins del\n"
       "f1..f12 shift ctrl alt break; at most 15 keys wait in the keyboard\n"
       "queue, further ones typed in the same pass are dropped",
       [&options](const std::string& value) -> Refusal {
         auto keys = parseKeyScript(value);
         if (auto* error = std::get_if<std::string>(&keys)) {
           return *error;
         }
         options.keys = std::move(std::get<std::vector<ScriptedKey>>(keys));
         return std::nullopt;
       }},
      {"--passes", "N", "stop at the end of display pass N (default 1)",
       [&options](const std::string& value) -> Refusal {
         // Read as a signed number, so zero and negative counts parse and are then turned away by
         // the test for at least 1.
         const auto passes = parseNumber<long>(value);
         if (!passes || *passes < 1) {
           return "--passes must be a whole number of at least 1, not '" + value + "'";
         }
         options.passes = *passes;
         return std::nullopt;
       }},
      {"--screen", "FILE.png", "the screen as a 640x480 palette PNG of colour numbers",
       pathInto(options.screenPath, "--screen")},
      {"--grid", "FILE", "the cell grid: 102 lines (y = 0 first) of 102 values",
       pathInto(options.gridPath, "--grid")},
      {"--state", "FILE", "the settings and counters as one JSON object",
       pathInto(options.statePath, "--state")},
      {"--timing", "", "print generations per second on standard error",
       [&options](const std::string&) -> Refusal {
         options.timing = true;
         return std::nullopt;
       }},
      {"--help", "", "print this text and exit",
       [&options](const std::string&) -> Refusal {
         options.help = true;
         return std::nullopt;
       },
       /*endsCommandLine=*/true},
  };
}

}  // namespace

std::variant<ReplayOptions, std::string> parseReplayOptions(const std::vector<std::string>& args) {
  ReplayOptions options;
  if (auto refused = parseCommandLine(optionTable(options), args)) {
    return *refused;
  }
  // Help skips the checks below, so a clash between the options given before it does not keep the
  // usage text from being shown.
  if (options.help) {
    return options;
  }
  if (options.ticks && options.build != 2) {
    return "--ticks is for the second build only (--build 2)";
  }
  if (options.ticks && options.clockMicroseconds) {
    return "--clock and --ticks exclude each other";
  }
  return options;
}

std::string replayUsage() {
  // Only gives the handlers an object to refer to while the table exists; its values are not read
  // here.
  ReplayOptions unused;
  return usageText("ruitvlk-replay", kDescription, optionTable(unused));
}

}  // namespace ruitvlk::replay
