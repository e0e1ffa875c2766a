// Files made new, never over one that exists: a name is the caller's only once its own call
// has created the file. Writers stage their work in such a file beside its place and move it
// there when it is whole, so that neither a user's file of that name nor an older output is
// written over on the way.
#pragma once

#include <optional>
#include <string>

namespace ruitvlk {

// The highest number put after a stem whose name is taken.
inline constexpr int kMaxNewFileNumber = 999;

// Creates, empty, the first of stem + extension, stem-2 + extension, ... stem-999 + extension
// that does not exist yet, and returns its name. Nothing when it cannot, with `reason`: the
// system's words, or that every name is taken.
std::optional<std::string> createNewFile(const std::string& stem, const std::string& extension,
                                         std::string& reason);

// A new file beside `path` to stage it in: path.partial, else path.partial-2, ...
std::optional<std::string> createStagingFile(const std::string& path, std::string& reason);

}  // namespace ruitvlk
