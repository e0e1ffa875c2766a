#include "app/window_program.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_line/option_table.h"
#include "console/console.h"
#include "console/standard_streams.h"
#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "session/session_recorder.h"
#include "window/generation_pacer.h"
#include "window/screenshot_writer.h"
#include "window/sdl/sdl_display.h"
#include "window/signals.h"
#include "window/window_key_queue.h"

namespace ruitvlk {

namespace {

constexpr std::string_view kDescription =
    "Runs the Ruitvlakker cellular automaton in a window.\n"
    "Keys: 0-8 switch a table entry, a z e r t y u i choose the case, + - . start again\n"
    "with a new fill fraction, p pauses, the space bar ends, Ctrl+Break breaks;\n"
    "Alt+Enter or F11 toggles full screen; PrintScreen or F12 saves a screenshot.\n"
    "Exit status: 0 at the end, 1 when no window can be opened or the session could not be\n"
    "written in full, 2 for a bad command line.\n";

struct WindowOptions {
  std::string recordPath;
  std::string captureDirectory = ".";
  std::optional<int> rate;
  bool overwrite = false;
  bool help = false;
  bool version = false;
};

// The window programs' options, each written once for the parser and the usage text.
std::vector<CommandOption> optionTable(WindowOptions& options) {
  using Refusal = std::optional<std::string>;
  return {
      {"--record", "FILE", "write the session to FILE as it goes, for ruitvlk-replay --session",
       [&options](const std::string& value) -> Refusal {
         if (value.empty()) {
           return "--record needs a file name";
         }
         // Refused here rather than after the window has opened; the file itself is made
         // only once the window is there, so that a missing display leaves none behind.
         const std::filesystem::path parent = std::filesystem::path(value).parent_path();
         std::error_code error;
         if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
           return "--record: " + parent.string() + " is not a directory";
         }
         options.recordPath = value;
         return std::nullopt;
       }},
      flagOption("--overwrite", "with --record: record over FILE when it exists",
                 options.overwrite),
      {"--capture-dir", "DIR", "where PrintScreen and F12 save screenshots (default: here)",
       [&options](const std::string& value) -> Refusal {
         std::error_code error;
         if (value.empty() || !std::filesystem::is_directory(value, error)) {
           return "--capture-dir must name a directory, not '" + value + "'";
         }
         options.captureDirectory = value;
         return std::nullopt;
       }},
      {"--rate", "N",
       "at most N generations a second, 1 <= N <= " + std::to_string(GenerationPacer::kMaxRate) +
           "\n(default: as fast as the machine runs)",
       [&options](const std::string& value) -> Refusal {
         int rate = 0;
         if (auto refused = readWholeNumber("--rate", value, GenerationPacer::kMinRate,
                                            GenerationPacer::kMaxRate, rate)) {
           return refused;
         }
         options.rate = rate;
         return std::nullopt;
       }},
      helpOption(options.help),
      versionOption(options.version),
  };
}

// The options; or the exit status when the command line ends the program before it starts.
std::variant<WindowOptions, int> handleCommandLine(int argc, char** argv, const char* programName) {
  WindowOptions options;
  const std::vector<CommandOption> table = optionTable(options);
  if (auto refused = parseCommandLine(table, std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "%s: %s\n", programName, refused->c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(usageText(programName, kDescription, table).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(versionText(programName).c_str(), stdout);
    return 0;
  }
  // Refused before the window opens; the file itself is made with a check of its own.
  std::error_code error;
  if (!options.recordPath.empty() && !options.overwrite &&
      std::filesystem::exists(std::filesystem::symlink_status(options.recordPath, error))) {
    std::fprintf(stderr, "%s: %s\n", programName,
                 printableText("--record: " + options.recordPath +
                               " exists; give --overwrite to record over it")
                     .c_str());
    return 2;
  }
  return options;
}

}  // namespace

int runWindowProgram(int argc, char** argv, const WindowBuild& build) {
  prepareStandardStreams();
  const auto parsed = handleCommandLine(argc, argv, build.programName);
  if (const int* status = std::get_if<int>(&parsed)) {
    return *status;
  }
  const WindowOptions& options = std::get<WindowOptions>(parsed);
  // Outlives the window, which hands it screenshots, and writes what waits before it goes.
  ScreenshotWriter screenshots(options.captureDirectory, build.programName);
  std::string error;
  const std::unique_ptr<SdlDisplay> display = SdlDisplay::open(build.programName, error);
  if (!display) {
    std::fprintf(stderr, "%s: %s; use ruitvlk-replay to run without one\n", build.programName,
                 error.c_str());
    return 1;
  }
  display->setScreenshotWriter(&screenshots);
  BreakRequest breakRequest;
  QuitRequest quitRequest;
  const SignalHandlers signalHandlers(breakRequest, quitRequest);
  WindowKeyQueue windowKeys(breakRequest);
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);

  std::unique_ptr<SessionRecorder> recorder;
  if (!options.recordPath.empty()) {
    recorder = SessionRecorder::create(options.recordPath, options.overwrite, windowKeys,
                                       build.programName, error);
    if (!recorder) {
      std::fprintf(stderr, "%s: %s\n", build.programName, error.c_str());
      return 2;
    }
    recorder->start(build.number, build.clock.microseconds(), terminal);
  }
  if (options.rate) {
    display->holdToRate(*options.rate);
  }
  KeySource& keys = recorder ? static_cast<KeySource&>(*recorder) : windowKeys;
  Console console({*display, keys, build.random, breakRequest, build.breakPolicy,
                   /*redirected=*/!terminal});
  AutomatonState state;
  // The recorder follows the cycle; without one the cycle is followed by nobody.
  CycleObserver unobserved;
  CycleObserver& observer = recorder ? static_cast<CycleObserver&>(*recorder) : unobserved;
  display->runCycle(windowKeys, quitRequest, [&] {
    try {
      runProgram(console, state, observer);
    } catch (const ProgramEnd& end) {
      if (recorder) {
        recorder->finish(end.reason);
      }
    }
  });
  // Said in a line when it happened; the status tells a script that the file is short.
  return recorder && recorder->failed() ? 1 : 0;
}

}  // namespace ruitvlk
