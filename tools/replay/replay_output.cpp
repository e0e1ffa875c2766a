#include "tools/replay/replay_output.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "pictures/new_file.h"
#include "pictures/png_writer.h"
#include "runs/replay_text.h"
#include "tools/replay/case_sheet.h"

namespace ruitvlk::replay {
namespace {

std::optional<std::string> writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    return "cannot write " + path;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> unwritableReason(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file(path);
  if (fs::exists(file, error)) {
    if (!fs::is_regular_file(file, error)) {
      return path + " exists and is not a regular file";
    }
    if (::access(path.c_str(), W_OK) != 0) {
      return path + " cannot be overwritten (no write permission)";
    }
    return std::nullopt;
  }
  const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!fs::is_directory(parent, error)) {
    return "cannot create " + path + ": " + parent.string() + " is not a directory";
  }
  if (::access(parent.c_str(), W_OK) != 0) {
    return "cannot create " + path + ": no write permission in " + parent.string();
  }
  return std::nullopt;
}

std::vector<OutputFile> outputFiles(const ReplayOptions& options) {
  std::vector<OutputFile> outputs;
  for (const OutputFile& output :
       {OutputFile{"--screen", options.screenPath}, OutputFile{"--grid", options.gridPath},
        OutputFile{"--state", options.statePath}, OutputFile{"--gif", options.gifPath},
        OutputFile{"--video", options.videoPath}, OutputFile{"--cases", options.casesPath}}) {
    if (!output.path.empty()) {
      outputs.push_back(output);
    }
  }
  return outputs;
}

std::optional<std::string> outputsRefusal(const std::vector<OutputFile>& outputs) {
  namespace fs = std::filesystem;
  for (const OutputFile& output : outputs) {
    if (auto reason = unwritableReason(output.path)) {
      return reason;
    }
  }
  // Two outputs staged at the same place would overwrite each other there, and the second
  // move would find its file gone after the first had already replaced the earlier one.
  std::vector<fs::path> places;
  for (const OutputFile& output : outputs) {
    std::error_code error;
    fs::path place = fs::weakly_canonical(fs::absolute(output.path), error);
    if (error) {
      place = fs::absolute(output.path).lexically_normal();
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (places[i] == place || fs::equivalent(places[i], place, error)) {
        return std::string(outputs[i].option) + " and " + std::string(output.option) +
               " both name " + output.path + "; give each output a file of its own";
      }
    }
    places.push_back(std::move(place));
  }
  return std::nullopt;
}

std::optional<std::string> writeOutputs(const ReplayOptions& options, const ReplayResult& result,
                                        const std::vector<FinishedFile>& finished,
                                        const std::atomic<bool>& stop) {
  // Every output is written beside its place first and moved there only once all of them
  // have been written, so that a failure leaves nothing behind.
  std::vector<std::pair<std::string, std::string>> staged;  // partial file, final path
  for (const FinishedFile& file : finished) {
    staged.emplace_back(file.partialPath, file.path);
  }
  auto discardStaged = [&] {
    std::error_code ignored;
    for (const auto& [partial, path] : staged) {
      std::filesystem::remove(partial, ignored);
    }
  };
  std::optional<std::string> error;
  // Writes `path`, when asked for, into a new file beside it by write(staged name).
  auto writeStaged = [&](const std::string& path, auto write) {
    if (error || path.empty()) {
      return;
    }
    std::string reason;
    const std::optional<std::string> partial = createStagingFile(path, reason);
    if (!partial) {
      error = "cannot write " + path + ": " + reason;
      return;
    }
    staged.emplace_back(*partial, path);
    error = write(*partial);
  };
  writeStaged(options.screenPath, [&](const std::string& partial) -> std::optional<std::string> {
    std::string reason;
    if (!writeScreenPng(partial, result.screen, reason)) {
      return reason;
    }
    return std::nullopt;
  });
  writeStaged(options.gridPath, [&](const std::string& partial) {
    return writeTextFile(partial, gridText(result.state.grid));
  });
  writeStaged(options.statePath, [&](const std::string& partial) {
    return writeTextFile(partial, stateJson(result));
  });
  writeStaged(options.casesPath,
              [&](const std::string& partial) { return writeGevalSheet(options, partial, stop); });
  if (stop.load()) {
    // A stop that came while the files were written still leaves nothing behind.
    discardStaged();
    return "stopped";
  }
  if (error) {
    discardStaged();
    // The user named the final paths; the staged files beside them are this tool's business.
    for (const auto& [partial, path] : staged) {
      for (std::size_t at = error->find(partial); at != std::string::npos;
           at = error->find(partial, at + path.size())) {
        error->replace(at, partial.size(), path);
      }
    }
    return error;
  }
  for (const auto& [partial, path] : staged) {
    std::error_code renameError;
    std::filesystem::rename(partial, path, renameError);
    if (renameError) {
      discardStaged();
      return "cannot write " + path + ": " + renameError.message();
    }
  }
  return std::nullopt;
}

}  // namespace ruitvlk::replay
