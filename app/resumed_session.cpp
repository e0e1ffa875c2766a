#include "app/resumed_session.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runs/progress_line.h"
#include "runs/replay_options.h"
#include "session/session_file.h"

namespace ruitvlk {
namespace {

// A catch-up shorter than this shows no progress.
constexpr auto kMoment = std::chrono::milliseconds(500);

const char* programOfBuild(int build) {
  return build == 1 ? "ruitvlk" : "ruitvlk2";
}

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

}  // namespace

std::variant<ResumedSession, std::string> resumeSession(const std::string& path, int build,
                                                        const char* programName) {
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
  const Session& session = std::get<Session>(parsed);
  if (session.build != build) {
    return path + " is a session of " + programOfBuild(session.build) + ", not of " +
           programOfBuild(build);
  }
  const long last = session.end ? session.end->pass : session.lastPass;
  if (last < 1) {
    return path + ": the session ends before its first display pass";
  }
  if (auto refused = refuseUnwritable(path)) {
    return *refused;
  }

  replay::ReplayOptions options;
  replay::takeSession(session, options);
  ResumedSession resumed;
  resumed.timeline = std::make_unique<replay::SessionTimeline>(options);
  resumed.startLines = sessionStartLines(session);
  resumed.terminal = session.terminal;
  {
    ProgressLine progress(programName, "catching up: pass", last, ::isatty(STDERR_FILENO) != 0,
                          kMoment);
    resumed.timeline->follow(last, Showing::Nothing,
                             [&progress](long pass) { progress.update(pass); });
  }
  if (resumed.timeline->lastPass() < last) {
    return path + ": the session does not reach its display pass " + std::to_string(last);
  }
  resumed.point = resumed.timeline->branchAt(last);
  return resumed;
}

}  // namespace ruitvlk
