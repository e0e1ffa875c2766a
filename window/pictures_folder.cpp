/*
 * Finds the folder by trying candidates in order and taking the first that is an existing
 * directory. The user-dirs.dirs file is read as plain text and parsed by userDirsValue(), and a
 * missing or odd file simply yields no candidate. File system queries use the error_code forms, so
 * a failed one counts as "no" instead of throwing.
 */
#include "window/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ruitvlk {

namespace {

std::string environmentValue(const char* name) {
  // getenv() gives null for an unset variable, and a std::string must not be built from null.
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool isDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  // A file that cannot be opened inserts nothing, so the result is empty text.
  text << in.rdbuf();
  return text.str();
}

}  // namespace

FolderLookup FolderLookup::fromEnvironment() {
  std::error_code error;
  return {environmentValue("HOME"), environmentValue("XDG_CONFIG_HOME"),
          std::filesystem::current_path(error)};
}

std::optional<std::filesystem::path> userDirsValue(std::string_view text, std::string_view name,
                                                   const std::string& home) {
  std::optional<std::filesystem::path> found;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::string_view rest = trimmed(line);
    // The '=' must follow the name at once. This passes over longer names that begin the same way,
    // as well as comment lines, and leaves an earlier value standing.
    if (!rest.starts_with(name) || rest.substr(name.size()).find('=') != 0) {
      continue;
    }
    rest = rest.substr(name.size() + 1);
    // Exactly one double-quoted value; anything else (a command, a second word) is not taken.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
      // A later line that names the folder but cannot be taken cancels the earlier value, because
      // the last line counts.
      found.reset();
      continue;
    }
    std::string_view value = rest.substr(1, rest.size() - 2);
    if (value.find_first_of("\"`\\") != std::string_view::npos) {
      found.reset();
      continue;
    }
    constexpr std::string_view kHome = "$HOME";
    // Any other '$' would be expanded by a shell, so taken as it stands it names another folder.
    const bool expandsOnlyHome = value.find('$', 1) == std::string_view::npos;
    // The character after $HOME must be '/' or nothing: with home "/h", "$HOME/Pics" gives
    // "/h/Pics", while "$HOMER/Pics" gives none.
    if (value.starts_with(kHome) && expandsOnlyHome &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      found = home.empty() ? std::optional<std::filesystem::path>()
                           : std::filesystem::path(home + std::string(value.substr(kHome.size())));
    } else if (value.starts_with('/') && expandsOnlyHome) {
      found = std::filesystem::path(value);
    } else {
      found.reset();
    }
  }
  return found;
}

std::filesystem::path picturesFolder(const FolderLookup& lookup) {
  if (!lookup.home.empty()) {
    // The file is looked for where XDG says, $XDG_CONFIG_HOME only when it is absolute.
    const std::filesystem::path config = lookup.configHome.starts_with('/')
                                             ? std::filesystem::path(lookup.configHome)
                                             : std::filesystem::path(lookup.home) / ".config";
    const std::optional<std::filesystem::path> named =
        userDirsValue(fileText(config / "user-dirs.dirs"), "XDG_PICTURES_DIR", lookup.home);
    // A folder set to $HOME itself is the way user-dirs switches it off.
    std::error_code error;
    // equivalent() compares the actual directories, so another spelling of the home folder or a
    // link to it is caught too. If the comparison fails it returns false and the named folder is
    // used.
    if (named && isDirectory(*named) && !std::filesystem::equivalent(*named, lookup.home, error)) {
      return std::filesystem::absolute(*named).lexically_normal();
    }
    const std::filesystem::path pictures = std::filesystem::path(lookup.home) / "Pictures";
    if (isDirectory(pictures)) {
      return std::filesystem::absolute(pictures).lexically_normal();
    }
  }
  return lookup.current;
}

}  // namespace ruitvlk
