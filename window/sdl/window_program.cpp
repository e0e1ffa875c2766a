/*
 * Takes a window program from its command line to its exit status. The command line is settled
 * first, so that asking for help or a refused option opens no window. Then the display, the signal
 * handlers, the key source and the console are set up in that order, and runProgram works through
 * the console until a ProgramEnd ends it with status 0.
 */
#include "window/sdl/window_program.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/option_table.h"
#include "console/console.h"
#include "engine/automaton_state.h"
#include "ui/program_cycle.h"
#include "window/sdl/sdl_display.h"
#include "window/sdl/sdl_keys.h"
#include "window/signals.h"

namespace ruitvlk {

namespace {

constexpr std::string_view kDescription =
    "Runs the Ruitvlakker cellular automaton in a window.\n"
    "Keys: 0-8 switch a table entry, a z e r t y u i choose the case, + - . start again\n"
    "with a new fill fraction, p pauses, the space bar ends, Ctrl+Break breaks;\n"
    "Alt+Enter or F11 toggles full screen.\n";

// The window programs' options, each written once for the parser and the usage text.
std::vector<CommandOption> optionTable(bool& help) {
  // Holds `help` by reference, so the table may be parsed only while the caller's flag lives.
  const auto askForHelp = [&help](const std::string&) -> std::optional<std::string> {
    help = true;
    return std::nullopt;
  };
  return {{"--help", "", "print this text and exit", askForHelp, /*endsCommandLine=*/true},
          {"-h", "", "the same as --help", askForHelp, /*endsCommandLine=*/true}};
}

// Returns the exit status when the command line ends the program before it starts.
std::optional<int> handleCommandLine(int argc, char** argv, const char* programName) {
  bool help = false;
  const std::vector<CommandOption> table = optionTable(help);
  // A refused command line goes to stderr with status 2, and is tested before `help`, so that a
  // refusal wins over the usage text. With neither, the empty result lets the program start.
  if (auto refused = parseCommandLine(table, std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "%s: %s\n", programName, refused->c_str());
    return 2;
  }
  if (help) {
    std::fputs(usageText(programName, kDescription, table).c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace

int runWindowProgram(int argc, char** argv, const WindowBuild& build) {
  if (const std::optional<int> status = handleCommandLine(argc, argv, build.programName)) {
    return *status;
  }
  std::string error;
  const std::unique_ptr<SdlDisplay> display = SdlDisplay::open(error);
  if (!display) {
    std::fprintf(stderr, "%s: %s; use build/ruitvlk-replay to run without one\n", build.programName,
                 error.c_str());
    return 1;
  }
  // These locals are destroyed in reverse order, which the key source needs: it goes before the
  // two requests it refers to, and before the display, whose X connection its watching thread
  // polls.
  BreakRequest breakRequest;
  QuitRequest quitRequest;
  const SignalHandlers signalHandlers(breakRequest, quitRequest);
  SdlKeySource keys(*display, breakRequest, quitRequest);
  // One redirected end is enough: with a terminal as input and a pipe as output, !(true && false)
  // gives true.
  Console console({*display, keys, build.random, breakRequest, build.breakPolicy,
                   /*redirected=*/!(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))});
  AutomatonState state;
  CycleObserver observer;
  // ProgramEnd is the one exception caught here; any other leaves this function.
  try {
    runProgram(console, state, observer);
  } catch (const ProgramEnd&) {
    return 0;
  }
}

}  // namespace ruitvlk
