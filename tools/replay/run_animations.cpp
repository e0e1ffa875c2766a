/*
 * Feeds the sampled screens of a run to its GIF and video files. The order is open, then the
 * watcher at the key polls, then finish, which hands the ended files on for the final move. A
 * frame error is kept in a shared string: it stops frames for every file, and finish reports it.
 */
#include "tools/replay/run_animations.h"

#include <unistd.h>

#include <cstdio>

#include "pictures/gif_writer.h"
#include "pictures/video_module.h"

namespace ruitvlk::replay {

namespace {

std::optional<std::string> openVideo(const ReplayOptions& options,
                                     std::unique_ptr<AnimationFile>& video) {
  // A form given by name wins over the one the path's extension suggests.
  const auto form = options.videoForm.empty() ? videoFormOfPath(options.videoPath)
                                              : videoFormNamed(options.videoForm);
  if (!form) {
    return "--video cannot tell the form of " + options.videoPath +
           ": name it .mp4, .webm or .mkv, or give --video-form";
  }
  std::string error;
  video = createVideoFile(
      options.videoPath,
      {.form = *form, .framesPerSecond = options.videoFps, .scale = options.videoScale}, error);
  if (!video) {
    return error;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RunAnimations::open(const ReplayOptions& options,
                                               std::unique_ptr<RunAnimations>& animations) {
  // Built in a local pointer, so an early return destroys whatever was already started and leaves
  // the caller's pointer untouched.
  std::unique_ptr<RunAnimations> opened(new RunAnimations(
      {.every = options.frameEvery}, options.passes, ::isatty(STDERR_FILENO) == 1));
  if (!options.gifPath.empty()) {
    std::string error;
    auto gif = GifAnimation::create(options.gifPath, options.gifDelay, error);
    if (!gif) {
      return error;
    }
    opened->files_.push_back({std::move(gif), options.gifPath});
  }
  if (!options.videoPath.empty()) {
    std::unique_ptr<AnimationFile> video;
    if (auto refused = openVideo(options, video)) {
      return refused;
    }
    opened->files_.push_back({std::move(video), options.videoPath});
  }
  animations = std::move(opened);
  return std::nullopt;
}

KeyPollWatcher RunAnimations::watcher() {
  if (files_.empty()) {
    return {};
  }
  // The function holds a bare pointer to this object, which must therefore outlive the run that
  // calls it.
  return [this](long pass, const Automaton&, const Framebuffer& screen) {
    // With every = 3, passes 1, 4 and 7 give frames and the rest return here.
    if (!sampling_.takes(pass) || !error_.empty()) {
      return;
    }
    for (File& file : files_) {
      if (!file.file->addFrame(screen, error_)) {
        return;
      }
    }
    // Counted only once every file has taken the frame.
    progress_.update(++frames_);
  };
}

std::optional<std::string> RunAnimations::finish(std::vector<FinishedFile>& finished) {
  progress_.end();
  if (!error_.empty()) {
    return error_;
  }
  // Collected apart from the caller's list, which grows only when all files have ended; a failure
  // leaves it as it was.
  std::vector<FinishedFile> ended;
  for (File& file : files_) {
    std::string error;
    if (!file.file->finish(error)) {
      // The files ended before this one are no longer removed by their own destructors.
      for (const FinishedFile& staged : ended) {
        std::remove(staged.partialPath.c_str());
      }
      return error;
    }
    ended.push_back({file.file->partialPath(), file.path});
  }
  finished.insert(finished.end(), ended.begin(), ended.end());
  return std::nullopt;
}

}  // namespace ruitvlk::replay
