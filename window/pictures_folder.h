// Where screenshots go when the command line names no folder: the desktop's pictures folder,
// where a user who started the program from the menu looks for them. That is the folder that
// XDG_PICTURES_DIR names in the user's user-dirs.dirs, else ~/Pictures when it exists, else
// the current folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ruitvlk {

// What the lookup reads from the environment; empty for unset.
struct FolderLookup {
  std::string home;        // $HOME
  std::string configHome;  // $XDG_CONFIG_HOME
  std::filesystem::path current;

  static FolderLookup fromEnvironment();
};

// The value of `name` in the text of a user-dirs.dirs file, a shell-like file of lines
// NAME="VALUE": only a double-quoted value is taken, a leading $HOME (alone or before '/') is
// the only expansion, and a value that is neither absolute nor under $HOME is none. The file is
// never run. The last line that names `name` counts, as it would in a shell.
std::optional<std::filesystem::path> userDirsValue(std::string_view text, std::string_view name,
                                                   const std::string& home);

// The folder, as an absolute path.
std::filesystem::path picturesFolder(const FolderLookup& lookup);

}  // namespace ruitvlk
