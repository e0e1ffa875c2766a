#include "window/sdl/window_program.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/standard_streams.h"
#include "engine/automaton_state.h"
#include "ui/program_cycle.h"
#include "window/sdl/sdl_display.h"
#include "window/sdl/sdl_keys.h"
#include "window/signals.h"

namespace ruitvlk {

namespace {

constexpr char kUsage[] =
    "Usage: %s\n"
    "Runs the Ruitvlakker cellular automaton in a window; it takes no arguments.\n"
    "Keys: 0-8 switch a table entry, a z e r t y u i choose the case, + - . start again\n"
    "with a new fill fraction, p pauses, the space bar ends, Ctrl+Break breaks;\n"
    "Alt+Enter or F11 toggles full screen.\n";

// Returns the exit status when the command line ends the program before it starts.
std::optional<int> handleCommandLine(int argc, char** argv, const char* programName) {
  if (argc <= 1) {
    return std::nullopt;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(kUsage, programName);
    return 0;
  }
  std::fprintf(stderr, "%s: unexpected argument '%s'; the program takes none (see --help)\n",
               programName, argv[1]);
  return 2;
}

}  // namespace

int runWindowProgram(int argc, char** argv, const WindowBuild& build) {
  prepareStandardStreams();
  if (const std::optional<int> status = handleCommandLine(argc, argv, build.programName)) {
    return *status;
  }
  std::string error;
  const std::unique_ptr<SdlDisplay> display = SdlDisplay::open(build.programName, error);
  if (!display) {
    std::fprintf(stderr, "%s: %s; use build/ruitvlk-replay to run without one\n", build.programName,
                 error.c_str());
    return 1;
  }
  BreakRequest breakRequest;
  QuitRequest quitRequest;
  const SignalHandlers signalHandlers(breakRequest, quitRequest);
  SdlKeySource keys(*display, breakRequest, quitRequest);
  Console console({*display, keys, build.random, breakRequest, build.breakPolicy,
                   /*redirected=*/!(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))});
  AutomatonState state;
  CycleObserver observer;
  try {
    runProgram(console, state, observer);
  } catch (const ProgramEnd&) {
    return 0;
  }
}

}  // namespace ruitvlk
