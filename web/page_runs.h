// The program's runs on the page: live, on the page's keyboard and the time of day, until
// the space bar or a break ends it; or fixed, as the replay tool's options describe one, with
// the same end. Both show on the page as they go and report their end as the replay tool
// does.
#pragma once

#include "runs/replay_options.h"
#include "runs/replay_run.h"
#include "web/web_session.h"

namespace ruitvlk {

// Build 1 or 2. The first build's break shows its prompt and waits for a key on the page.
replay::ReplayResult runLive(int build, WebSession& session);

replay::ReplayResult runFixed(const replay::ReplayOptions& options, WebSession& session);

}  // namespace ruitvlk
