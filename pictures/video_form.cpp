/*
 * Turns a name or a path's extension into a video form; the path lookup lower-cases the extension
 * and hands it to the name lookup, which matches exactly.
 */
#include "pictures/video_form.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ruitvlk {

std::optional<VideoForm> videoFormNamed(std::string_view name) {
  if (name == "mp4") {
    return VideoForm::Mp4;
  }
  if (name == "webm") {
    return VideoForm::WebM;
  }
  if (name == "mkv") {
    return VideoForm::Lossless;
  }
  return std::nullopt;
}

std::optional<VideoForm> videoFormOfPath(std::string_view path) {
  // Looking for either character keeps a dot in a directory name from counting: "runs.mp4/out"
  // stops at the slash and gives nothing.
  const auto dot = path.find_last_of("./");
  if (dot == std::string_view::npos || path[dot] != '.') {
    return std::nullopt;
  }
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return videoFormNamed(extension);
}

}  // namespace ruitvlk
