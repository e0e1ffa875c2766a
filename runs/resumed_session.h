// A recorded session read back and caught up headless to the key poll of its last pass (or of
// an earlier one), from where a live run goes on: the window's --resume, the page's live=1. What
// ended the recorded run (the space, the close, a break), with the rest of that last pass's events,
// is not played back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "runs/replay_options.h"
#include "runs/session_timeline.h"

namespace ruitvlk {

struct ResumedSession {
  std::unique_ptr<replay::SessionTimeline> timeline;
  // Where the run goes on; the time line is branched there.
  replay::ResumePoint point;
  // The session file's first lines, for its rewriting.
  std::string startLines;
  bool terminal = false;
};

// Reads and checks the session at `path` (of build `build`, readable, whole, and writable, as
// the run goes on recording into it), and catches it up, printing the progress to standard
// error when that takes more than a moment; with `upTo`, only up to that display pass. On a
// refusal, the one-line reason; the file is left as it was.
std::variant<ResumedSession, std::string> resumeSession(const std::string& path, int build,
                                                        const char* programName,
                                                        std::optional<long> upTo = {});

// A run of `options` (a build, its clock or ticks, a key script; not a terminal unless
// `options.redirected` says so) caught up to display pass `upTo` in the same way, to go on
// live as the session that these options start. The clock must be set, or the ticks given.
std::variant<ResumedSession, std::string> resumeScript(replay::ReplayOptions options, long upTo,
                                                       const char* programName);

}  // namespace ruitvlk
