// The video module's entry point, which video_module.cpp looks up by name.
#include "pictures/video_file.h"
#include "pictures/video_module.h"

extern "C" ruitvlk::AnimationFile* ruitvlkCreateVideoFile(const std::string& path,
                                                          const ruitvlk::VideoSettings& settings,
                                                          std::string& error) {
  static_assert(std::is_same_v<decltype(&ruitvlkCreateVideoFile), ruitvlk::VideoModuleEntry>);
  return ruitvlk::VideoFile::create(path, settings, error).release();
}
