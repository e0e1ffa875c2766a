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

#include "app/start_keys.h"
#include "builds/build_parts.h"
#include "builds/clock.h"
#include "builds/start_up_clock.h"
#include "command_line/option_table.h"
#include "console/console.h"
#include "console/standard_streams.h"
#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "runs/held_run.h"
#include "runs/live_run_observer.h"
#include "runs/resumed_session.h"
#include "runs/session_timeline.h"
#include "runs/start_options.h"
#include "session/session_recorder.h"
#include "window/generation_pacer.h"
#include "window/pictures_folder.h"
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
    "F1 shows every key over the screen (F1 or Esc hides it); Alt+Enter or F11 toggles\n"
    "full screen; PrintScreen or F12 saves a screenshot (never with the help on it).\n"
    "Time keys (never seen by the program): F5 holds the run and resumes it; while held,\n"
    "Left/Right step one pass back/forward (forward at the live end runs one more pass),\n"
    "Page Up/Page Down 100 passes, Ctrl+Page Up/Ctrl+Page Down 10,000, Home the first\n"
    "pass, End the live end, Insert continues from the held pass (what came after it is\n"
    "dropped, also from the --record file); F6/F7 make the pace slower/faster.\n"
    "--resume FILE catches up with a recorded session headless, then goes on live from just\n"
    "before what ended it, recording into FILE; it takes none of --rule, --clock, --ticks,\n"
    "--keys, which start a run as ruitvlk-replay's do (the keys they type are recorded).\n"
    "Exit status: 0 at the end, 1 when no window can be opened or the session could not be\n"
    "written in full, 2 for a bad command line or a session that --resume refuses.\n";

struct WindowOptions {
  std::string recordPath;
  std::string resumePath;
  // Empty for the desktop's pictures folder.
  std::string captureDirectory;
  std::optional<int> rate;
  StartOptions start;
  // The start options given, for the refusal of --resume with them.
  std::vector<std::string_view> startGiven;
  bool fullscreen = false;
  bool overwrite = false;
  bool help = false;
  bool version = false;
};

// The window programs' options, each written once for the parser and the usage text.
std::vector<CommandOption> optionTable(WindowOptions& options) {
  using Refusal = std::optional<std::string>;
  std::vector<CommandOption> table{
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
      {"--resume", "FILE",
       "go on with the session recorded in FILE (by --record or --resume),\nrecording into it",
       [&options](const std::string& value) -> Refusal {
         if (value.empty()) {
           return "--resume needs a file name";
         }
         options.resumePath = value;
         return std::nullopt;
       }},
      flagOption("--overwrite", "with --record: record over FILE when it exists",
                 options.overwrite),
      {"--capture-dir", "DIR",
       "where PrintScreen and F12 save screenshots (default: the desktop's\n"
       "pictures folder, XDG_PICTURES_DIR, else ~/Pictures, else here)",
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
      flagOption("--fullscreen", "start full screen (Alt+Enter or F11 leaves it)",
                 options.fullscreen),
      helpOption(options.help),
      versionOption(options.version),
  };
  // How the run starts, read as ruitvlk-replay reads it.
  std::vector<CommandOption> start = startOptionEntries(
      options.start, [&options](std::string_view name) { options.startGiven.push_back(name); });
  table.insert(table.begin(), std::make_move_iterator(start.begin()),
               std::make_move_iterator(start.end()));
  return table;
}

// The options; or the exit status when the command line ends the program before it starts.
std::variant<WindowOptions, int> handleCommandLine(int argc, char** argv, int build,
                                                   const char* programName) {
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
  if (!options.resumePath.empty() && !options.recordPath.empty()) {
    std::fprintf(stderr, "%s: --resume records into its own file; leave out --record\n",
                 programName);
    return 2;
  }
  if (!options.resumePath.empty() && !options.startGiven.empty()) {
    std::fprintf(stderr, "%s: --resume goes on from its session's own start; leave out %s\n",
                 programName, std::string(options.startGiven.front()).c_str());
    return 2;
  }
  if (auto refused = finishStartOptions(options.start, build)) {
    std::fprintf(stderr, "%s: %s\n", programName, refused->c_str());
    return 2;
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

// The session as the time line replays it: the build, what its start-up reads, whether on a
// terminal.
replay::ReplayOptions timelineSession(const BuildParts& build, std::int64_t microseconds,
                                      bool terminal) {
  replay::ReplayOptions session;
  session.build = build.number;
  session.clockMicroseconds = microseconds;
  session.redirected = !terminal;
  return session;
}

}  // namespace

int runWindowProgram(int argc, char** argv, int buildNumber) {
  // The one reading of the time of day seeds the random source and goes into a recording.
  // --clock or --ticks fix the reading instead; they are read before the start-up reads it.
  StartUpClock clock;
  std::optional<std::int64_t> givenMicroseconds;
  std::optional<std::uint32_t> givenTicks;
  const auto microseconds = [&] { return givenMicroseconds.value_or(clock.microseconds()); };
  const BuildParts build = makeBuild(
      buildNumber,
      {microseconds, [&] { return givenTicks.value_or(ticksSinceMidnight(microseconds())); }});
  prepareStandardStreams();
  auto parsed = handleCommandLine(argc, argv, buildNumber, build.programName);
  if (const int* status = std::get_if<int>(&parsed)) {
    return *status;
  }
  WindowOptions& options = std::get<WindowOptions>(parsed);
  givenTicks = options.start.ticks;
  // The microseconds a session records for the given ticks read those ticks again.
  givenMicroseconds = givenTicks ? std::optional(firstMicrosecondOfTicks(*givenTicks))
                                 : options.start.clockMicroseconds;
  StartKeys startKeys(std::move(options.start.keys));
  std::optional<ResumedSession> resumed;
  if (!options.resumePath.empty()) {
    auto read = resumeSession(options.resumePath, build.number, build.programName);
    if (const auto* refused = std::get_if<std::string>(&read)) {
      std::fprintf(stderr, "%s: %s\n", build.programName, refused->c_str());
      return 2;
    }
    resumed = std::move(std::get<ResumedSession>(read));
  }
  // Outlives the window, which hands it screenshots, and writes what waits before it goes.
  ScreenshotWriter screenshots(options.captureDirectory.empty()
                                   ? picturesFolder(FolderLookup::fromEnvironment()).string()
                                   : options.captureDirectory,
                               build.programName);
  std::string error;
  const std::unique_ptr<SdlDisplay> display =
      SdlDisplay::open(build.programName, error, options.fullscreen);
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
  windowKeys.onWait([&display](bool waiting) { display->showPaused(waiting); });
  // A resumed run goes on as the one recorded, on a terminal or not, so that its file replays.
  const bool terminal = resumed ? resumed->terminal : isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);

  // The recorder follows the events the program takes, for the time line, with or without
  // a file.
  std::unique_ptr<SessionRecorder> recorder;
  std::unique_ptr<replay::SessionTimeline> timelineOwned;
  if (resumed) {
    recorder = SessionRecorder::resuming(options.resumePath, windowKeys, build.programName,
                                         resumed->startLines);
    timelineOwned = std::move(resumed->timeline);
  } else {
    recorder = options.recordPath.empty()
                   ? SessionRecorder::withoutFile(windowKeys)
                   : SessionRecorder::create(options.recordPath, options.overwrite, windowKeys,
                                             build.programName, error);
    if (!recorder) {
      std::fprintf(stderr, "%s: %s\n", build.programName, error.c_str());
      return 2;
    }
    const std::int64_t reading = microseconds();
    recorder->start(build.number, reading, terminal);
    timelineOwned =
        std::make_unique<replay::SessionTimeline>(timelineSession(build, reading, terminal));
  }
  replay::SessionTimeline& timeline = *timelineOwned;
  recorder->listen([&timeline](const ScriptedKey& key) { timeline.addKey(key); });
  if (options.rate) {
    display->holdToRate(*options.rate);
  }
  HeldRun held({timeline, windowKeys, *display,
                [&display](const std::string& detail) { display->showTitle(detail); },
                [&display](std::optional<int> rate) { display->holdToRate(rate); }},
               Pace(options.rate));
  Console console({*display, *recorder, *build.random, breakRequest, build.breakPolicy,
                   /*redirected=*/!terminal});
  windowKeys.takeTimeKeys([&] { held.keyInPause(console.screen().framebuffer()); });
  Automaton state;
  // The window's pace waits in the hold: after the pass is handed to the window and before
  // the keyboard is looked at, so that each pass shows for its whole turn and the keys typed
  // meanwhile act at once. A start key is typed once its pass's poll is written down.
  LiveRunObserver observer({held, *recorder, timeline, console, state, *build.random, breakRequest},
                           {}, [&](long pass) { startKeys.typeDue(pass, windowKeys); });
  // The run goes on from an earlier key poll, as if it had been there all along, and the
  // file becomes the session up to there.
  std::optional<replay::ResumePoint> from;
  auto goOnFrom = [&](replay::ResumePoint point) {
    from = std::move(point);
    replay::restorePoint(*from, console, state, *build.random);
    observer.resumeFrom(*from);
    return recorder->restartFrom(
        from->at.pass, [&](const auto& each) { timeline.keys().forEach(each); }, error);
  };
  if (resumed && !goOnFrom(std::move(resumed->point))) {
    std::fprintf(stderr, "%s: %s\n", build.programName, error.c_str());
    return 2;
  }
  bool keysLost = false;
  display->runCycle(windowKeys, quitRequest, [&] {
    for (;;) {
      try {
        if (from) {
          resumeProgram(console, state, observer, from->at);
        }
        runProgram(console, state, observer);
      } catch (const ProgramEnd& end) {
        recorder->finish(end.reason);
        return;
      } catch (BranchRequest& branch) {
        if (!goOnFrom(std::move(branch.point))) {
          std::fprintf(stderr, "%s: %s; recording stops\n", build.programName, error.c_str());
        }
      } catch (const replay::KeyLogError& lost) {
        // No earlier pass can be shown exactly any more: the run ends, its recording as it
        // stands (every line of it replays).
        std::fprintf(stderr, "%s: %s; the run ends\n", build.programName, lost.what());
        keysLost = true;
        return;
      }
    }
  });
  // Said in a line when it happened; the status tells a script that the file is short.
  return recorder->failed() || keysLost ? 1 : 0;
}

}  // namespace ruitvlk
