// The video writer, loaded from its own module the first time a video is asked for: FFmpeg's
// libraries and the hundred and more that they bring cost 25 MB and 0.05 s to load, which
// every other run of the tools would pay for nothing.
#pragma once

#include <memory>
#include <string>

#include "pictures/animation_file.h"
#include "pictures/video_form.h"

namespace ruitvlk {

// The module's one entry point, by this name, with C linkage so that it can be looked up.
inline constexpr const char* kVideoModuleEntry = "ruitvlkCreateVideoFile";
using VideoModuleEntry = AnimationFile* (*)(const std::string& path, const VideoSettings& settings,
                                            std::string& error);

// As VideoFile::create: nothing, with a one-line reason in `error`, also when the module
// cannot be loaded. The module is looked for beside the running program (the build tree) and
// in ../lib/ruitvlakker/ from it (an installed program).
std::unique_ptr<AnimationFile> createVideoFile(const std::string& path,
                                               const VideoSettings& settings, std::string& error);

}  // namespace ruitvlk
