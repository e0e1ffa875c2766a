/*
 * Builds a directory under a temporary name beside its target and puts it in place by renaming.
 * The order is refusal(), open(), filling the staging directory, then commit(). open() and
 * commit() do not repeat the checks of refusal(), so its answer must be heeded first. Unless
 * commit() succeeds, the destructor removes what was staged.
 */
#include "tools/atlas/staged_directory.h"

#include <unistd.h>

#include <algorithm>

namespace ruitvlk::atlas {
namespace fs = std::filesystem;

namespace {

// The target without a trailing separator, so that its siblings can be named.
fs::path plainTarget(const fs::path& target) {
  // "/work/out/" has an empty filename, so its parent path, "/work/out", is taken instead.
  fs::path path = fs::absolute(target).lexically_normal();
  if (path.filename().empty() && path.has_parent_path()) {
    path = path.parent_path();
  }
  return path;
}

fs::path sibling(const fs::path& target, const std::string& suffix) {
  // Sharing the target's parent lets a plain rename do the move; the process id keeps the names of
  // programs running at once apart.
  return target.parent_path() / (target.filename().string() + suffix + std::to_string(::getpid()));
}

}  // namespace

StagedDirectory::StagedDirectory(const fs::path& target, std::span<const std::string_view> ownNames)
    : target_(plainTarget(target)), staging_(sibling(target_, ".partial-")), ownNames_(ownNames) {}

StagedDirectory::~StagedDirectory() {
  if (opened_ && !committed_) {
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
  }
}

std::optional<std::string> StagedDirectory::refusal() const {
  std::error_code error;
  // Links are not followed: a link to a directory counts as existing but not as a directory, and
  // is refused.
  const fs::file_status status = fs::symlink_status(target_, error);
  if (!fs::exists(status)) {
    const fs::path parent = target_.parent_path();
    if (!fs::is_directory(parent, error)) {
      return "cannot create " + target_.string() + ": " + parent.string() + " is not a directory";
    }
    if (::access(parent.c_str(), W_OK) != 0) {
      return "cannot create " + target_.string() + ": no write permission in " + parent.string();
    }
    return std::nullopt;
  }
  if (!fs::is_directory(status)) {
    return target_.string() + " exists and is not a directory";
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(target_, error)) {
    const std::string name = entry.path().filename().string();
    if (std::find(ownNames_.begin(), ownNames_.end(), name) == ownNames_.end()) {
      return target_.string() + " holds " + name +
             ", so it is not an earlier atlas: give a new or empty directory";
    }
  }
  // A directory that cannot be opened gives an end iterator, so the loop is skipped and the error
  // shows only here.
  if (error) {
    return "cannot read " + target_.string() + ": " + error.message();
  }
  // Renaming the target changes entries of its parent, so the parent's permission counts.
  if (::access(target_.parent_path().c_str(), W_OK) != 0) {
    return "cannot replace " + target_.string() + ": no write permission in " +
           target_.parent_path().string();
  }
  return std::nullopt;
}

std::optional<std::string> StagedDirectory::open() {
  std::error_code error;
  // create_directory also returns false for a directory that is already there, so a leftover of
  // the same name has to go first.
  fs::remove_all(staging_, error);
  if (!fs::create_directory(staging_, error)) {
    return "cannot create " + staging_.string() + ": " + error.message();
  }
  opened_ = true;
  return std::nullopt;
}

std::optional<std::string> StagedDirectory::commit() {
  std::error_code error;
  const fs::path old = sibling(target_, ".old-");
  const bool replacing = fs::exists(fs::symlink_status(target_, error));
  if (replacing) {
    // A rename cannot replace a directory that holds files, so the earlier one steps aside first.
    fs::rename(target_, old, error);
    if (error) {
      return "cannot move the earlier " + target_.string() + " aside: " + error.message();
    }
  }
  fs::rename(staging_, target_, error);
  if (error) {
    // A separate code keeps the first error for the message while the earlier directory is moved
    // back.
    std::error_code ignored;
    if (replacing) {
      fs::rename(old, target_, ignored);
    }
    return "cannot move the finished atlas to " + target_.string() + ": " + error.message();
  }
  // The new directory is in place from here on, so failing to remove the old one does not fail the
  // commit.
  committed_ = true;
  if (replacing) {
    fs::remove_all(old, error);
  }
  return std::nullopt;
}

}  // namespace ruitvlk::atlas
