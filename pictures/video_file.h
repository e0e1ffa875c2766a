// Writes a run as a video file through FFmpeg's libraries, each frame encoded and written as
// it comes, so that memory stays flat whatever the length: MP4 (H.264) and WebM (VP9) to
// share, and Matroska with FFV1, whose every frame decodes to exactly the screen's colours.
// Built into the video module only (see video_module.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pictures/animation_file.h"
#include "pictures/video_form.h"
#include "pictures/video_frames.h"

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace ruitvlk {

// Finds an encoder by its FFmpeg name ("libx264"); null when there is none of that name.
using EncoderLookup = std::function<const AVCodec*(const char* name)>;

class VideoFile final : public AnimationFile {
 public:
  // Starts the video in a partial file beside `path`. Nothing, with a one-line reason in
  // `error`, when the file cannot be created or this FFmpeg has no encoder for the form. The
  // form's encoders are looked up by `findEncoder` in order of preference; empty, it is
  // FFmpeg's own lookup (a test gives one that knows other encoders than this FFmpeg has).
  static std::unique_ptr<VideoFile> create(const std::string& path, const VideoSettings& settings,
                                           std::string& error,
                                           const EncoderLookup& findEncoder = {});
  ~VideoFile() override;
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  bool addFrame(const Framebuffer& screen, std::string& error) override;
  bool finish(std::string& error) override;
  const std::string& partialPath() const override { return partial_; }
  long frames() const { return frames_; }

 private:
  VideoFile(std::string path, const VideoSettings& settings);
  bool open(const EncoderLookup& findEncoder, std::string& error);
  // Sends `frame` (null at the end) to the encoder and writes every packet it gives back.
  bool encode(const AVFrame* frame, std::string& error);
  bool fail(const std::string& why, std::string& error);
  bool failWith(int code, std::string& error);

  std::string path_;
  std::string partial_;  // empty until open() has made it
  VideoSettings settings_;
  VideoFrameFill fill_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  long frames_ = 0;
  bool broken_ = false;
  bool finished_ = false;
};

}  // namespace ruitvlk
