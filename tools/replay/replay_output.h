// What the replay tool writes to files (the screen as a picture, the grid and state texts),
// and the check made before the run that every output path can be written.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runs/replay_run.h"

namespace ruitvlk::replay {

// Why a file could not be created or overwritten at `path`, or nothing when it can. Creates
// nothing.
std::optional<std::string> unwritableReason(const std::string& path);

// An output the options ask for: the option that names it and its path.
struct OutputFile {
  std::string_view option;
  std::string path;
};
std::vector<OutputFile> outputFiles(const ReplayOptions& options);

// Why the outputs may not be written, before anything runs: one that cannot be, or two that
// name the same file (however spelt: ./a and a, or a link and its file). Creates nothing.
std::optional<std::string> outputsRefusal(const std::vector<OutputFile>& outputs);

// A file written in full beside its place, waiting to be moved there.
struct FinishedFile {
  std::string partialPath;
  std::string path;
};

// Writes every output the options ask for and moves them into place with the files already
// `finished`: all or none. Returns the reason of a failure. When `stop` is set before they
// are moved, none is, and the files written for them are removed.
std::optional<std::string> writeOutputs(const ReplayOptions& options, const ReplayResult& result,
                                        const std::vector<FinishedFile>& finished,
                                        const std::atomic<bool>& stop);

}  // namespace ruitvlk::replay
