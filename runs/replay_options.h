// The replay tool's command line, parsed into a plain description of one run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "session/key_tokens.h"
#include "session/session_file.h"

namespace ruitvlk::replay {

struct ReplayOptions {
  int build = 1;
  // The time of day the start-up reads, in microseconds since midnight; now when unset.
  std::optional<std::int64_t> clockMicroseconds;
  // The second build's tick count, given directly.
  std::optional<std::uint32_t> ticks;
  std::vector<ScriptedKey> keys;  // in script order
  long passes = 1;
  // A break request that comes after this display pass, as a signal would bring it.
  std::optional<long> interruptAfterPass;
  // Standard input or output is not a terminal: the first build's break asks for no key.
  bool redirected = true;
  // How the recorded run ended, when the keys come from a session.
  std::optional<Session::End> recordedEnd;
  std::string screenPath;
  std::string gridPath;
  std::string statePath;
  std::string gifPath;
  long frameEvery = 1;  // the animations' frames: the key poll of every K-th pass
  int gifDelay = 4;     // hundredths of a second
  std::string videoPath;
  std::string videoForm;  // mp4, webm or mkv; empty: from the video file's extension
  int videoFps = 30;
  int videoScale = 2;
  std::string casesPath;
  bool timing = false;
  bool help = false;
  bool version = false;
};

// Takes a session's build, clock, terminal, keys, break by signal and end into `options`;
// a session moved in hands over its keys without a copy.
void takeSession(Session session, ReplayOptions& options);

// Parses the arguments after the program name, reading a session file it names. On a bad
// argument returns the one-line reason.
std::variant<ReplayOptions, std::string> parseReplayOptions(const std::vector<std::string>& args);

// Parses a key script: space-separated tokens N:KEY.
std::variant<std::vector<ScriptedKey>, std::string> parseKeyScript(const std::string& script);

// The --help text, made from the same table as the parser.
std::string replayUsage();

}  // namespace ruitvlk::replay
