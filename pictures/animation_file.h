// What every animation file of a run offers its caller: frames as they come, an end, and the
// staged file beside its place that the caller moves there with the run's other outputs.
#pragma once

#include <string>

#include "console/framebuffer.h"

namespace ruitvlk {

class AnimationFile {
 public:
  virtual ~AnimationFile() = default;
  // False, with a one-line reason in `error`, when the frame cannot be written; the file is
  // then broken and takes no more frames.
  virtual bool addFrame(const Framebuffer& screen, std::string& error) = 0;
  // Ends the file. It stays at partialPath() until the caller moves it into place; the
  // destructor removes it unless finish() succeeded.
  virtual bool finish(std::string& error) = 0;
  virtual const std::string& partialPath() const = 0;
};

}  // namespace ruitvlk
