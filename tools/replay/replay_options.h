// The replay tool's command line, parsed into a plain description of one run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/keys.h"

namespace ruitvlk::replay {

// One token of a key script: KEY typed during display pass `pass`.
struct ScriptedKey {
  long pass;
  KeyEvent event;
};

struct ReplayOptions {
  int build = 1;
  // The time of day the start-up reads, in microseconds since midnight; now when unset.
  std::optional<std::int64_t> clockMicroseconds;
  // The second build's tick count, given directly.
  std::optional<std::uint32_t> ticks;
  std::vector<ScriptedKey> keys;  // in script order
  long passes = 1;
  std::string screenPath;
  std::string gridPath;
  std::string statePath;
  bool timing = false;
  bool help = false;
};

// Parses the arguments after the program name. On a bad argument returns the one-line reason.
std::variant<ReplayOptions, std::string> parseReplayOptions(const std::vector<std::string>& args);

// Parses a key script: space-separated tokens N:KEY.
std::variant<std::vector<ScriptedKey>, std::string> parseKeyScript(const std::string& script);

// Parses HH:MM:SS.CC into microseconds since midnight.
std::optional<std::int64_t> parseClock(const std::string& text);

// The --help text, made from the same table as the parser.
std::string replayUsage();

}  // namespace ruitvlk::replay
