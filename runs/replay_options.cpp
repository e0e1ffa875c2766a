/*
 * Turns the replay tool's arguments into a ReplayOptions. One table of options serves both the
 * parser and the usage text; its entries write through references into a CommandLine, which must
 * therefore outlive the table. Checks that need more than one option wait until the whole line is
 * parsed: a session file then fills in the build, clock, keys and pass limit, or else the start
 * options are finished for the chosen build. Errors travel back as text, not as exceptions.
 */
#include "runs/replay_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "builds/clock.h"
#include "command_line/option_table.h"
#include "runs/start_options.h"
#include "session/clock_text.h"

namespace ruitvlk::replay {

// Any white space parts the tokens, and a script without tokens gives an empty list. The first bad
// token ends the parse with its error, and the keys read before it are discarded.
std::variant<std::vector<ScriptedKey>, std::string> parseKeyScript(const std::string& script) {
  std::vector<ScriptedKey> keys;
  std::istringstream tokens(script);
  std::string token;
  while (tokens >> token) {
    auto key = parseKeyToken(token);
    if (auto* error = std::get_if<std::string>(&key)) {
      return *error;
    }
    keys.push_back(std::move(std::get<ScriptedKey>(key)));
  }
  return keys;
}

namespace {

constexpr std::string_view kDescription =
    "Runs the program headless from a fixed clock and a key script, or a recorded session,\n"
    "then writes what it asked for.\n"
    "Exit status: 0 after the run, 2 for a bad argument or an output that cannot be written,\n"
    "130 when stopped by a signal (then nothing is written).\n";

// A file name option: any non-empty path.
std::function<std::optional<std::string>(const std::string&)> pathInto(std::string& target,
                                                                       std::string_view name) {
  // Captures `target` by reference and `name` as a view, so both must live as long as the returned
  // function. The names passed in are string literals.
  return [&target, name](const std::string& value) -> std::optional<std::string> {
    if (value.empty()) {
      return std::string(name) + " needs a file name";
    }
    target = value;
    return std::nullopt;
  };
}

// What the command line gives besides the run itself.
struct CommandLine {
  ReplayOptions options;
  StartOptions start;
  std::string sessionPath;
  // The options that a session gives itself, as far as they were given.
  std::vector<std::string_view> sessionOptionsGiven;
  // Tells a given --passes from the default of 1, since only the default gives way to the end of a
  // session.
  bool passesGiven = false;
};

// A whole number option from `low` to `high`.
template <class Number>
std::function<std::optional<std::string>(const std::string&)> numberInto(Number& target,
                                                                         std::string_view name,
                                                                         Number low, Number high) {
  // The bounds are copied, the target is referred to. Callers spell out the number type where the
  // literals alone would deduce int against a long target.
  return [&target, name, low, high](const std::string& value) {
    return readWholeNumber(name, value, low, high, target);
  };
}

// The options, each written once: the parser and the usage text both read this table.
std::vector<CommandOption> optionTable(CommandLine& line) {
  using Refusal = std::optional<std::string>;
  ReplayOptions& options = line.options;
  // Only notes the name, because --session may still follow later on the command line. The
  // conflict is judged after parsing.
  const auto givenBesideSession = [&line](std::string_view name) {
    line.sessionOptionsGiven.push_back(name);
  };
  std::vector<CommandOption> table{
      {"--build", "1|2", "the services of ruitvlk (1, the default) or ruitvlk2 (2)",
       [&options, givenBesideSession](const std::string& value) -> Refusal {
         if (value != "1" && value != "2") {
           return "--build must be 1 or 2, not '" + value + "'";
         }
         // The check above leaves a single character, so '2' - '0' gives 2.
         options.build = value[0] - '0';
         givenBesideSession("--build");
         return std::nullopt;
       }},
      {"--session", "FILE",
       "play back a session that ruitvlk --record (or ruitvlk2) wrote: its\n"
       "build, clock and keys; instead of --build, --clock, --ticks, --keys;\n"
       "runs to the end of the recording unless --passes stops it earlier",
       pathInto(line.sessionPath, "--session")},
      {"--passes", "N", "stop at the end of display pass N (default 1)",
       [&options, &line](const std::string& value) -> Refusal {
         // Noted apart from the value, as --passes 1 equals the default and must still cut a
         // session short.
         line.passesGiven = true;
         return readWholeNumber("--passes", value, 1L, std::numeric_limits<long>::max(),
                                options.passes);
       }},
      {"--screen", "FILE.png", "the screen as a 640x480 palette PNG of colour numbers",
       pathInto(options.screenPath, "--screen")},
      {"--grid", "FILE", "the cell grid: 102 lines (y = 0 first) of 102 values",
       pathInto(options.gridPath, "--grid")},
      {"--state", "FILE", "the settings and counters as one JSON object",
       pathInto(options.statePath, "--state")},
      {"--gif", "FILE.gif",
       "the run as an animated GIF: the screen at the key poll of display\n"
       "passes 1, 1+K, 1+2K, ... (see --every), looping for ever",
       pathInto(options.gifPath, "--gif")},
      {"--video", "FILE",
       "the run as a video of the same frames as --gif: FILE.mp4 (H.264),\n"
       "FILE.webm (VP9) or FILE.mkv (FFV1, lossless: every frame decodes to\n"
       "exactly the screen's colours)",
       pathInto(options.videoPath, "--video")},
      {"--video-form", "mp4|webm|mkv", "with --video: the form, whatever the file's extension",
       [&options](const std::string& value) -> Refusal {
         // Compared exactly, so "MP4" is refused. Left empty, the option means that the file's
         // extension decides.
         if (value != "mp4" && value != "webm" && value != "mkv") {
           return "--video-form must be mp4, webm or mkv, not '" + value + "'";
         }
         options.videoForm = value;
         return std::nullopt;
       }},
      {"--every", "K", "with --gif or --video: one frame every K display passes (default 1)",
       numberInto<long>(options.frameEvery, "--every", 1, 1'000'000'000)},
      {"--delay", "CS", "with --gif: each frame shows for CS hundredths of a second (default 4)",
       numberInto<int>(options.gifDelay, "--delay", 1, 65535)},
      {"--fps", "N", "with --video: N frames a second, 1 to 240 (default 30)",
       numberInto<int>(options.videoFps, "--fps", 1, 240)},
      {"--scale", "S",
       "with --video: each screen pixel as S x S pixels, 1 to 8 (default 2,\n"
       "which keeps single pixels crisp under the lossy codecs)",
       numberInto<int>(options.videoScale, "--scale", 1, 8)},
      {"--cases", "FILE.png",
       "the eight cases side by side: the run once for each geval letter,\n"
       "typed at pass 1, each shown as its grid at the end of the run",
       pathInto(options.casesPath, "--cases")},
      flagOption("--timing", "print generations per second on standard error", options.timing),
      helpOption(options.help),
      versionOption(options.version),
  };
  // How the run starts, read as the window programs read it: after --build.
  std::vector<CommandOption> start = startOptionEntries(line.start, givenBesideSession);
  // Index 1 is the place right behind --build, the first entry. The entries are moved out of
  // `start`, which is not used afterwards.
  table.insert(table.begin() + 1, std::make_move_iterator(start.begin()),
               std::make_move_iterator(start.end()));
  return table;
}

// Why the file at `path` cannot be read, in the system's words, or nothing when it can. The
// stream that then reads it line by line gives no reason of its own.
std::optional<std::string> unreadableReason(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Reads errno at once, before another call can change it.
    return std::strerror(errno);
  }
  struct stat status {};
  // A directory opens for reading without an error, so only its status gives it away. Should fstat
  // itself fail, the file counts as readable here.
  const bool directory = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
  ::close(fd);
  if (directory) {
    return std::strerror(EISDIR);
  }
  return std::nullopt;
}

}  // namespace

// Leaves options.passes alone: readSession() sets the limit, as it knows whether --passes was
// given.
void takeSession(Session session, ReplayOptions& options) {
  options.build = session.build;
  options.clockMicroseconds = session.clockMicroseconds;
  options.ticks = session.ticks;
  options.keys = std::move(session.keys);
  options.interruptAfterPass = session.interruptAfterPass;
  options.redirected = !session.terminal;
  options.recordedEnd = session.end;
}

namespace {

// Takes the build, clock, keys and end of the session at `path` into the options.
std::optional<std::string> readSession(const std::string& path, bool passesGiven,
                                       ReplayOptions& options) {
  std::ifstream in(path);
  // The reason comes from a separate opening of the path, so the stream can have failed where that
  // one succeeded. The general words stand in then.
  if (auto reason = unreadableReason(path); reason || !in) {
    return "cannot read the session " + path + ": " + reason.value_or("cannot be opened");
  }
  auto parsed = parseSession(in);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    return path + ": " + *error;
  }
  const Session& session = std::get<Session>(parsed);
  // Hands over a copy, since the end and last pass of `session` are still read below.
  takeSession(session, options);
  if (!passesGiven) {
    // A run that ended by itself (the space bar, a break) ends so again, at the latest in the
    // sweep or the panel after its last pass; one cut off stops at the last pass it wrote.
    if (!session.end) {
      // A recording without a finished pass has a last pass of 0, yet the run needs a limit of at
      // least 1.
      options.passes = std::max(session.lastPass, 1L);
    } else {
      // The run's own limit ends it with EndReason::Script, so a recording that ended that way at
      // pass 40 gets the limit 40. For any other reason the limit is 41, so that it does not
      // forestall the recorded end.
      options.passes = session.end->pass + (session.end->reason == EndReason::Script ? 0 : 1);
    }
  }
  return std::nullopt;
}

}  // namespace

std::variant<ReplayOptions, std::string> parseReplayOptions(const std::vector<std::string>& args) {
  CommandLine line;
  if (auto refused = parseCommandLine(optionTable(line), args)) {
    return *refused;
  }
  ReplayOptions& options = line.options;
  // Returns before a session is read or the start options are checked, so help works beside a
  // missing session file.
  if (options.help || options.version) {
    return options;
  }
  if (!line.sessionPath.empty()) {
    // Looks at what was given, not at the values, so even --build 1, the default, is refused
    // beside a session. Only the first such option is named.
    if (!line.sessionOptionsGiven.empty()) {
      return "--session gives the build, clock and keys itself, so " +
             std::string(line.sessionOptionsGiven.front()) + " does not go with it";
    }
    // The refusal names the path as given, which may hold any character.
    if (auto refused = readSession(line.sessionPath, line.passesGiven, options)) {
      return printableText(*refused);
    }
    return options;
  }
  // Has to wait for the whole line, as --build may come after the start options that depend on it.
  if (auto refused = finishStartOptions(line.start, options.build)) {
    return *refused;
  }
  options.clockMicroseconds = line.start.clockMicroseconds;
  options.ticks = line.start.ticks;
  options.keys = std::move(line.start.keys);
  return options;
}

std::string replayUsage() {
  // The table needs a CommandLine to refer to, even when only its texts are wanted.
  CommandLine unused;
  return usageText("ruitvlk-replay", kDescription, optionTable(unused));
}

}  // namespace ruitvlk::replay
