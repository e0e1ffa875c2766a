// The program's runs on the page: live, on the page's keyboard and the time of day, until
// the space bar or a break ends it; or fixed, as the replay tool's options describe one, with
// the same end. Both show on the page as they go and report their end as the replay tool
// does. A live run is the page's to hold, step through and branch, as the window's is.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "runs/replay_options.h"
#include "runs/replay_run.h"
#include "runs/resumed_session.h"
#include "web/web_session.h"

namespace ruitvlk {

// Build 1 or 2. The first build's break shows its prompt and waits for a key on the page.
// With `start`, the run goes on from where that caught-up session stands instead of
// starting up, and its session is the caught-up one followed by what comes next.
replay::ReplayResult runLive(int build, WebSession& session, ResumedSession* start = nullptr);

// What a live run goes on from when the page says live=1: `options` as the page's other
// parameters give them, caught up headless to display pass `upTo`, or else to the end of the
// session (`sessionPath`, when one is given: what ended it is not played back) or to the pass
// after the last key. On a refusal, the one-line reason.
std::variant<ResumedSession, std::string> liveStart(const replay::ReplayOptions& options,
                                                    std::optional<long> upTo,
                                                    const std::string& sessionPath);

replay::ReplayResult runFixed(const replay::ReplayOptions& options, WebSession& session);

}  // namespace ruitvlk
