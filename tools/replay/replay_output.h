// What the replay tool writes to files (the screen as a picture, the grid and state texts),
// and the check made before the run that every output path can be written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runs/replay_run.h"

namespace ruitvlk::replay {

// Why a file could not be created or overwritten at `path`, or nothing when it can. Creates
// nothing.
std::optional<std::string> unwritableReason(const std::string& path);

// A file written in full beside its place, waiting to be moved there.
struct FinishedFile {
  std::string partialPath;
  std::string path;
};

// Writes every output the options ask for and moves them into place with the files already
// `finished`: all or none. Returns the reason of a failure.
std::optional<std::string> writeOutputs(const ReplayOptions& options, const ReplayResult& result,
                                        const std::vector<FinishedFile>& finished = {});

}  // namespace ruitvlk::replay
