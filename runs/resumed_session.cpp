#include "runs/resumed_session.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "builds/build_parts.h"
#include "runs/progress_line.h"
#include "runs/replay_options.h"
#include "session/session_file.h"

namespace ruitvlk {
namespace {

// A catch-up shorter than this shows no progress.
constexpr auto kMoment = std::chrono::milliseconds(500);

// The file and its folder must take the rewritten session (written beside it, then moved).
std::optional<std::string> refuseUnwritable(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  if (::access(path.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK) != 0) {
    return "cannot write the session " + path + ": " + std::strerror(errno);
  }
  return std::nullopt;
}

// Follows `options` headless to display pass `last` and branches there; `what` names the
// session in a refusal.
std::variant<ResumedSession, std::string> catchUp(replay::ReplayOptions options,
                                                  std::string startLines, long last,
                                                  const char* programName,
                                                  const std::string& what) {
  ResumedSession resumed;
  resumed.terminal = !options.redirected;
  // Moved, so that a long session's keys are held once, as a list, until they are in the log.
  resumed.timeline = std::make_unique<replay::SessionTimeline>(std::move(options));
  resumed.startLines = std::move(startLines);
  // The keys read back from the time line's file: a disk that fails them refuses the resume.
  try {
    {
      ProgressLine progress(programName, "catching up: pass", last, ::isatty(STDERR_FILENO) != 0,
                            kMoment);
      resumed.timeline->follow(last, Showing::Nothing,
                               [&progress](long pass) { progress.update(pass); });
    }
    if (resumed.timeline->lastPass() < last) {
      return what + " does not reach its display pass " + std::to_string(last);
    }
    resumed.point = resumed.timeline->branchAt(last);
  } catch (const replay::KeyLogError& lost) {
    return what + ": " + lost.what();
  }
  return resumed;
}

}  // namespace

std::variant<ResumedSession, std::string> resumeSession(const std::string& path, int build,
                                                        const char* programName,
                                                        std::optional<long> upTo) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return "cannot read the session " + path + ": " + std::strerror(errno);
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return "cannot read the session " + path + ": not a regular file";
  }
  // Read line by line, so that a file that is no session is refused at its first line.
  auto parsed = parseSession(in);
  if (const auto* refused = std::get_if<std::string>(&parsed)) {
    return path + ": " + *refused;
  }
  // A line that a crash cut off in the middle is no line of the session.
  std::ifstream tail(path, std::ios::binary | std::ios::ate);
  char end = '\n';
  if (tail.tellg() > 0) {
    tail.seekg(-1, std::ios::end);
    tail.get(end);
  }
  if (end != '\n') {
    return path + ": its last line is cut off";
  }
  Session& session = std::get<Session>(parsed);
  if (session.build != build) {
    return path + " is a session of " + programNameOf(session.build) + ", not of " +
           programNameOf(build);
  }
  const long recorded = session.end ? session.end->pass : session.lastPass;
  if (recorded < 1) {
    return path + ": the session ends before its first display pass";
  }
  const long last = std::min(recorded, upTo.value_or(recorded));
  if (auto refused = refuseUnwritable(path)) {
    return *refused;
  }

  replay::ReplayOptions options;
  std::string startLines = sessionStartLines(session);
  replay::takeSession(std::move(session), options);
  return catchUp(std::move(options), std::move(startLines), last, programName,
                 path + ": the session");
}

std::variant<ResumedSession, std::string> resumeScript(replay::ReplayOptions options, long upTo,
                                                       const char* programName) {
  options.recordedEnd.reset();
  Session start;
  start.build = options.build;
  start.terminal = !options.redirected;
  if (options.ticks) {
    start.ticks = options.ticks;
  } else {
    start.clockMicroseconds = options.clockMicroseconds.value();
  }
  const std::string startLines =
      options.ticks || options.build == 1
          ? sessionStartLines(start)
          : sessionStartLines(options.build, *start.clockMicroseconds, start.terminal);
  return catchUp(std::move(options), startLines, upTo, programName, "the run");
}

}  // namespace ruitvlk
