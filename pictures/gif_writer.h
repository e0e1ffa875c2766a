// Writes an animated GIF of screens as they come, through giflib: the 16-colour palette,
// looping for ever, each frame after the first holding only the rectangle that changed since
// the frame before. Each frame goes to the file at once; only the previous screen is kept.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "console/framebuffer.h"
#include "pictures/animation_file.h"

struct GifFileType;

namespace ruitvlk {

class GifAnimation final : public AnimationFile {
 public:
  // Starts the animation in a partial file beside `path`; each frame shows for
  // `delayHundredths` (1 to 65535) hundredths of a second. Nothing, with a one-line reason
  // in `error`, when the file cannot be created.
  static std::unique_ptr<GifAnimation> create(const std::string& path, int delayHundredths,
                                              std::string& error);
  // Removes the partial file unless finish() succeeded.
  ~GifAnimation() override;
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  bool addFrame(const Framebuffer& screen, std::string& error) override;
  bool finish(std::string& error) override;
  const std::string& partialPath() const override { return partial_; }
  long frames() const { return frames_; }

 private:
  GifAnimation(std::string path, std::string partial, std::FILE* file, int delayHundredths)
      : path_(std::move(path)),
        partial_(std::move(partial)),
        file_(file),
        delayHundredths_(delayHundredths) {}
  bool fail(const std::string& why, std::string& error);

  std::string path_;
  std::string partial_;
  std::FILE* file_;
  GifFileType* gif_ = nullptr;
  int delayHundredths_;
  // The screen of the last frame, that the next one is compared with; also the rows that
  // giflib is handed, which it may mask in place.
  std::unique_ptr<Framebuffer> previous_ = std::make_unique<Framebuffer>();
  long frames_ = 0;
  bool broken_ = false;
  bool finished_ = false;
};

}  // namespace ruitvlk
