#include "pictures/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "pictures/new_file.h"

namespace ruitvlk {

namespace {

constexpr int kEncoderThreads = 4;

struct EncoderChoice {
  const char* name;
  // Settings of that encoder, as FFmpeg's option names take them.
  std::vector<std::pair<const char*, const char*>> options;
};

// Everything a form brings: the container, the encoders tried in order, the pixel layout.
struct FormRecipe {
  const char* muxer;
  const char* codecWords;  // what to name when no encoder is found
  std::vector<EncoderChoice> encoders;
  AVPixelFormat pixels;
};

const FormRecipe& recipeOf(VideoForm form) {
  // 4:2:0 is what every browser and phone decodes; at the default even scale each chroma
  // sample covers one screen pixel, so colours stay true. The quality settings keep single
  // screen pixels crisp at about the GIF's size or less (see docs/video.md).
  static const FormRecipe kMp4{
      "mp4",
      "H.264 encoder (libx264 or libopenh264)",
      {{"libx264", {{"preset", "fast"}, {"crf", "23"}}}, {"libopenh264", {{"b", "8M"}}}},
      AV_PIX_FMT_YUV420P};
  static const FormRecipe kWebM{"webm",
                                "VP9 encoder (libvpx-vp9)",
                                {{"libvpx-vp9",
                                  {{"crf", "30"},
                                   {"b", "0"},
                                   {"deadline", "good"},
                                   {"cpu-used", "4"},
                                   {"row-mt", "1"},
                                   {"tile-columns", "2"}}}},
                                AV_PIX_FMT_YUV420P};
  // FFV1 is lossless by design and its RGB form keeps the exact colours, so a decoder gives
  // back the palette's bytes; Matroska is its usual container and any FFmpeg reads it.
  static const FormRecipe kLossless{
      "matroska", "FFV1 encoder", {{"ffv1", {{"level", "3"}}}}, AV_PIX_FMT_BGR0};
  switch (form) {
    case VideoForm::Mp4:
      return kMp4;
    case VideoForm::WebM:
      return kWebM;
    case VideoForm::Lossless:
      break;
  }
  return kLossless;
}

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

VideoFile::VideoFile(std::string path, const VideoSettings& settings)
    : path_(std::move(path)), settings_(settings), fill_(settings.scale) {}

std::unique_ptr<VideoFile> VideoFile::create(const std::string& path, const VideoSettings& settings,
                                             std::string& error, const EncoderLookup& findEncoder) {
  // FFmpeg's own messages would add lines of their own to the tool's one line; the reasons
  // that matter come back as error codes.
  av_log_set_level(AV_LOG_QUIET);
  std::unique_ptr<VideoFile> video(new VideoFile(path, settings));
  if (!video->open(findEncoder ? findEncoder : EncoderLookup(avcodec_find_encoder_by_name),
                   error)) {
    return nullptr;
  }
  return video;
}

bool VideoFile::open(const EncoderLookup& findEncoder, std::string& error) {
  const FormRecipe& recipe = recipeOf(settings_.form);
  const AVCodec* codec = nullptr;
  const EncoderChoice* choice = nullptr;
  for (const EncoderChoice& candidate : recipe.encoders) {
    codec = findEncoder(candidate.name);
    if (codec != nullptr) {
      choice = &candidate;
      break;
    }
  }
  if (codec == nullptr) {
    return fail(std::string("this FFmpeg has no ") + recipe.codecWords, error);
  }
  std::string reason;
  std::optional<std::string> staging = createStagingFile(path_, reason);
  if (!staging) {
    return fail(reason, error);
  }
  partial_ = std::move(*staging);
  // "file:" keeps every path a plain file name: without it a name such as "http:x.mp4" or
  // "pipe:1" would be taken as a network address or a descriptor.
  const std::string url = "file:" + partial_;
  int code = avformat_alloc_output_context2(&format_, nullptr, recipe.muxer, url.c_str());
  if (code < 0) {
    return failWith(code, error);
  }
  stream_ = avformat_new_stream(format_, nullptr);
  encoder_ = avcodec_alloc_context3(codec);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (stream_ == nullptr || encoder_ == nullptr || frame_ == nullptr || packet_ == nullptr) {
    return failWith(AVERROR(ENOMEM), error);
  }
  encoder_->width = fill_.width();
  encoder_->height = fill_.height();
  encoder_->pix_fmt = recipe.pixels;
  encoder_->time_base = {1, settings_.framesPerSecond};
  encoder_->framerate = {settings_.framesPerSecond, 1};
  // A few threads are most of the gain; each one more holds frames of its own in memory.
  encoder_->thread_count = kEncoderThreads;
  if (recipe.pixels == AV_PIX_FMT_YUV420P) {
    encoder_->color_range = AVCOL_RANGE_MPEG;
    encoder_->colorspace = AVCOL_SPC_BT709;
    encoder_->color_primaries = AVCOL_PRI_BT709;
    encoder_->color_trc = AVCOL_TRC_BT709;
  }
  if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
    encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  AVDictionary* options = nullptr;
  for (const auto& [name, value] : choice->options) {
    av_dict_set(&options, name, value, 0);
  }
  code = avcodec_open2(encoder_, codec, &options);
  av_dict_free(&options);
  if (code < 0) {
    return failWith(code, error);
  }
  code = avcodec_parameters_from_context(stream_->codecpar, encoder_);
  if (code < 0) {
    return failWith(code, error);
  }
  stream_->time_base = encoder_->time_base;
  stream_->avg_frame_rate = encoder_->framerate;
  frame_->format = encoder_->pix_fmt;
  frame_->width = encoder_->width;
  frame_->height = encoder_->height;
  code = av_frame_get_buffer(frame_, 0);
  if (code < 0) {
    return failWith(code, error);
  }
  code = avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) {
    return failWith(code, error);
  }
  AVDictionary* muxing = nullptr;
  if (settings_.form == VideoForm::Mp4) {
    // The index goes to the front once the run is over, so that a browser starts playing
    // before the whole file has come.
    av_dict_set(&muxing, "movflags", "+faststart", 0);
  }
  code = avformat_write_header(format_, &muxing);
  av_dict_free(&muxing);
  if (code < 0) {
    return failWith(code, error);
  }
  return true;
}

VideoFile::~VideoFile() {
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&encoder_);
  if (format_ != nullptr) {
    avio_closep(&format_->pb);
    avformat_free_context(format_);
  }
  if (!finished_ && !partial_.empty()) {
    std::remove(partial_.c_str());
  }
}

bool VideoFile::fail(const std::string& why, std::string& error) {
  broken_ = true;
  error = "cannot write " + path_ + ": " + why;
  return false;
}

bool VideoFile::failWith(int code, std::string& error) {
  return fail(errorText(code), error);
}

bool VideoFile::encode(const AVFrame* frame, std::string& error) {
  int code = avcodec_send_frame(encoder_, frame);
  if (code < 0) {
    return failWith(code, error);
  }
  while ((code = avcodec_receive_packet(encoder_, packet_)) >= 0) {
    av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    code = av_interleaved_write_frame(format_, packet_);
    if (code < 0) {
      return failWith(code, error);
    }
  }
  if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) {
    return failWith(code, error);
  }
  return true;
}

bool VideoFile::addFrame(const Framebuffer& screen, std::string& error) {
  if (broken_) {
    return fail("an earlier frame failed", error);
  }
  // The encoder may still hold the last frame's buffer for reference.
  const int code = av_frame_make_writable(frame_);
  if (code < 0) {
    return failWith(code, error);
  }
  if (frame_->format == AV_PIX_FMT_BGR0) {
    fill_.fillBgr0(screen, {frame_->data[0], frame_->linesize[0]});
  } else {
    fill_.fillYuv420(screen, {frame_->data[0], frame_->linesize[0]},
                     {frame_->data[1], frame_->linesize[1]},
                     {frame_->data[2], frame_->linesize[2]});
  }
  frame_->pts = frames_;
  if (!encode(frame_, error)) {
    return false;
  }
  ++frames_;
  return true;
}

bool VideoFile::finish(std::string& error) {
  if (broken_ || frames_ == 0) {
    return fail(broken_ ? "an earlier frame failed" : "no frame to write", error);
  }
  if (!encode(nullptr, error)) {
    return false;
  }
  int code = av_write_trailer(format_);
  if (code < 0) {
    return failWith(code, error);
  }
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  code = avio_closep(&format_->pb);
  if (code < 0) {
    return failWith(code, error);
  }
  finished_ = true;
  return true;
}

}  // namespace ruitvlk
