// The eight cases side by side: the same run once for each geval letter, the letter typed at
// pass 1, each shown as its grid at the end of the run under the panel's case line.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "runs/replay_options.h"

namespace ruitvlk::replay {

// Writes the sheet as a palette PNG; returns the reason of a failure. Writes nothing once
// `stop` is set, which ends the runs early.
std::optional<std::string> writeGevalSheet(const ReplayOptions& options, const std::string& path,
                                           const std::atomic<bool>& stop);

}  // namespace ruitvlk::replay
