// The forms of video a run can be written as, and the settings of one video.
#pragma once

#include <optional>
#include <string_view>

namespace ruitvlk {

enum class VideoForm { Mp4, WebM, Lossless };

// The form named on a command line: "mp4", "webm" or "mkv".
std::optional<VideoForm> videoFormNamed(std::string_view name);
// The form a file name's extension asks for: .mp4, .webm or .mkv, in any case.
std::optional<VideoForm> videoFormOfPath(std::string_view path);

struct VideoSettings {
  VideoForm form = VideoForm::Mp4;
  int framesPerSecond = 30;
  int scale = 2;  // each screen pixel becomes scale x scale frame pixels
};

}  // namespace ruitvlk
