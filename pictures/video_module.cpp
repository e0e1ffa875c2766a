/*
 * Loads the video writer's shared library on the first request and passes every request to the
 * entry point found in it. The entry, or the reason it could not be had, stays in statics for the
 * life of the process, so a failed load is not tried again.
 */
#include "pictures/video_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace ruitvlk {

namespace {

constexpr const char* kModuleName = "ruitvlk-video.so";

// The module's entry, loaded once; it stays loaded for the rest of the process, since the
// files it makes run its code until they are destroyed.
VideoModuleEntry loadEntry(std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    reason = "cannot find the running program: " + error.message();
    return nullptr;
  }
  reason.clear();
  // The first place that has the file decides: if it is there but does not load, the second is not
  // tried.
  for (const fs::path& place : {program.parent_path() / kModuleName,
                                program.parent_path() / "../lib/ruitvlakker" / kModuleName}) {
    if (!fs::exists(place, error)) {
      continue;
    }
    // RTLD_NOW makes a missing symbol fail here, with a reason to report, instead of at a later
    // call.
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      reason = ::dlerror();
      return nullptr;
    }
    if (void* entry = ::dlsym(module, kVideoModuleEntry)) {
      return reinterpret_cast<VideoModuleEntry>(entry);
    }
    reason = place.string() + " has no entry " + kVideoModuleEntry;
    return nullptr;
  }
  reason = std::string(kModuleName) + " is not beside " + program.string() +
           " nor in ../lib/ruitvlakker/ from it";
  return nullptr;
}

}  // namespace

std::unique_ptr<AnimationFile> createVideoFile(const std::string& path,
                                               const VideoSettings& settings, std::string& error) {
  // Declared before kEntry, whose initialiser writes the reason into it.
  static std::string loadFailure;
  static const VideoModuleEntry kEntry = loadEntry(loadFailure);
  if (kEntry == nullptr) {
    error = "cannot write " + path + ": the video module cannot be loaded: " + loadFailure;
    return nullptr;
  }
  return std::unique_ptr<AnimationFile>(kEntry(path, settings, error));
}

}  // namespace ruitvlk
