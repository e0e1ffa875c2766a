/*
 * Claims an unused name by creating the file itself, so that check and creation are one step and
 * two processes cannot both get the same name.
 */
#include "pictures/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ruitvlk {

std::optional<std::string> createNewFile(const std::string& stem, const std::string& extension,
                                         std::string& reason) {
  for (int number = 1; number <= kMaxNewFileNumber; ++number) {
    const std::string name = stem + (number == 1 ? "" : "-" + std::to_string(number)) + extension;
    // O_EXCL: the name is ours only if this call made the file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    // Only a taken name is worth trying the next number; a missing directory, say, would fail
    // alike for each one.
    if (errno != EEXIST) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
  }
  reason = "every name from " + stem + extension + " to -" + std::to_string(kMaxNewFileNumber) +
           " is taken";
  return std::nullopt;
}

std::optional<std::string> createStagingFile(const std::string& path, std::string& reason) {
  return createNewFile(path + ".partial", "", reason);
}

}  // namespace ruitvlk
