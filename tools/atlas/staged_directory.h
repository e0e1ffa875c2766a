// An output directory that appears whole or not at all: everything is written into a sibling
// directory first and moved into place only by commit(); otherwise it is removed again.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ruitvlk::atlas {

class StagedDirectory {
 public:
  // `ownNames` are the only entries that an earlier output of the same kind holds: such a
  // directory may be replaced, any other that is not empty may not.
  StagedDirectory(const std::filesystem::path& target, std::span<const std::string_view> ownNames);
  ~StagedDirectory();
  StagedDirectory(const StagedDirectory&) = delete;
  StagedDirectory& operator=(const StagedDirectory&) = delete;

  // Why the target may not be written, or nothing. Creates nothing.
  std::optional<std::string> refusal() const;
  // Makes the staging directory; returns the reason of a failure.
  std::optional<std::string> open();
  const std::filesystem::path& staging() const { return staging_; }
  const std::filesystem::path& target() const { return target_; }
  // Puts the staged directory in the target's place, replacing an earlier one.
  std::optional<std::string> commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path staging_;
  std::span<const std::string_view> ownNames_;
  bool opened_ = false;
  bool committed_ = false;
};

}  // namespace ruitvlk::atlas
