// The animation files of one run, a GIF and a video alike: which key polls give a frame, each
// frame handed to every file as the run goes, and the progress line of a long run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pictures/animation_file.h"
#include "runs/progress_line.h"
#include "runs/replay_run.h"
#include "tools/replay/replay_output.h"

namespace ruitvlk::replay {

// The key polls that give the animations a frame: those of passes 1, 1 + K, 1 + 2K, ...
struct FrameSampling {
  long every = 1;
  bool takes(long pass) const { return (pass - 1) % every == 0; }
  // The frames of a run of `passes` passes that goes to its end.
  long framesIn(long passes) const { return (passes - 1) / every + 1; }
};

class RunAnimations {
 public:
  // The reason when a file the options ask for cannot be started (a bad path, an unknown
  // video extension, an encoder that is missing); nothing is left behind then.
  static std::optional<std::string> open(const ReplayOptions& options,
                                         std::unique_ptr<RunAnimations>& animations);

  // Hands the frames to every file; empty when there is no file. After a failed frame the
  // run goes on, but finish() then gives the reason.
  KeyPollWatcher watcher();
  // Ends every file and lists it in `finished`, or gives the reason of the first failure.
  std::optional<std::string> finish(std::vector<FinishedFile>& finished);

 private:
  struct File {
    std::unique_ptr<AnimationFile> file;
    std::string path;
  };
  RunAnimations(FrameSampling sampling, long passes, bool progressShown)
      : sampling_(sampling),
        progress_("ruitvlk-replay", "frame", sampling.framesIn(passes), progressShown) {}

  FrameSampling sampling_;
  std::vector<File> files_;
  ProgressLine progress_;
  long frames_ = 0;
  std::string error_;
};

}  // namespace ruitvlk::replay
