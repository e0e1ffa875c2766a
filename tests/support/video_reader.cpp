/*
 * Decodes a video one frame at a time and measures how near a frame is to a screen. Packets of the
 * chosen stream go to the decoder, each frame that comes out is converted to RGB and passed to the
 * callback, and an empty packet at the end brings out the frames still held back. The FFmpeg
 * objects live in one owner that frees them on every return. The comparison is separate and works
 * on a single converted frame.
 */
#include "tests/support/video_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>

#include "console/palette.h"

namespace ruitvlk {

namespace {

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Owns everything FFmpeg allocates for one readVideo call. Members start null and the free
// functions accept null, so a return at any stage releases just what was made so far.
struct Decoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* decoder = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  ~Decoding() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
  }
};

// Converts a decoded frame to RGB as its tags say: BT.709 or BT.601 matrix, limited or full
// range. Each output pixel takes the chroma sample that covers it, with no smoothing across
// samples, which is what a 4:2:0 sample stands for.
bool toRgb(Decoding& decoding, RgbFrame& rgb) {
  const AVFrame& frame = *decoding.frame;
  // The context is reused while size and pixel format stay the same, and replaced when they change
  // in mid-stream.
  decoding.scaler = sws_getCachedContext(
      decoding.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
      frame.width, frame.height, AV_PIX_FMT_RGB24, SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT,
      nullptr, nullptr, nullptr);
  if (decoding.scaler == nullptr) {
    return false;
  }
  // A frame with any tag other than BT.709, or none, gets swscale's default matrix, which is
  // BT.601. Likewise a range that is not tagged full counts as limited.
  const int matrix = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
  const int fullRange = frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
  // Set for each frame, since the context may be new. The output is full-range RGB; brightness 0
  // with contrast and saturation of 1 << 16, which is 1.0 in 16.16 fixed point, leaves the picture
  // unadjusted.
  sws_setColorspaceDetails(decoding.scaler, sws_getCoefficients(matrix), fullRange,
                           sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
  rgb.width = frame.width;
  rgb.height = frame.height;
  rgb.bytes.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
  std::uint8_t* planes[] = {rgb.bytes.data()};
  const int pitches[] = {frame.width * 3};
  // sws_scale returns the number of rows written, so anything but the full height counts as a
  // failure.
  return sws_scale(decoding.scaler, frame.data, frame.linesize, 0, frame.height, planes, pitches) ==
         frame.height;
}

}  // namespace

std::optional<VideoInfo> readVideo(const std::string& path,
                                   const std::function<void(long, const RgbFrame&)>& onFrame,
                                   std::string& error) {
  Decoding decoding;
  // The "file:" prefix keeps a path that contains a colon from being taken for another protocol.
  int code = avformat_open_input(&decoding.format, ("file:" + path).c_str(), nullptr, nullptr);
  if (code < 0 || (code = avformat_find_stream_info(decoding.format, nullptr)) < 0) {
    error = path + ": " + errorText(code);
    return std::nullopt;
  }
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(decoding.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0) {
    error = path + ": no video stream";
    return std::nullopt;
  }
  decoding.decoder = avcodec_alloc_context3(codec);
  decoding.frame = av_frame_alloc();
  decoding.packet = av_packet_alloc();
  const AVStream* video = decoding.format->streams[stream];
  if (avcodec_parameters_to_context(decoding.decoder, video->codecpar) < 0 ||
      avcodec_open2(decoding.decoder, codec, nullptr) < 0) {
    error = path + ": cannot open the " + codec->name + " decoder";
    return std::nullopt;
  }
  VideoInfo info;
  info.codec = codec->name;
  info.width = video->codecpar->width;
  info.height = video->codecpar->height;
  info.rateNumerator = video->avg_frame_rate.num;
  info.rateDenominator = video->avg_frame_rate.den;
  RgbFrame rgb;
  // Takes every frame the decoder has ready.
  auto drain = [&]() -> bool {
    // A negative result ends the loop without an error: normally the decoder just wants another
    // packet, or has given its last frame after the flush.
    while (avcodec_receive_frame(decoding.decoder, decoding.frame) >= 0) {
      if (!toRgb(decoding, rgb)) {
        error = path + ": cannot convert frame " + std::to_string(info.frames) + " to RGB";
        return false;
      }
      // The callback gets the number before the increment, so the first frame is 0 and `frames`
      // ends as the count. `rgb` is overwritten by the next frame, so a callback that needs the
      // pixels later must copy them.
      onFrame(info.frames++, rgb);
    }
    return true;
  };
  while (av_read_frame(decoding.format, decoding.packet) >= 0) {
    if (decoding.packet->stream_index == stream) {
      code = avcodec_send_packet(decoding.decoder, decoding.packet);
    }
    // Released before `code` is checked, so that the error return has no packet data left to free.
    // For a packet of another stream `code` still holds an earlier result that was not negative.
    av_packet_unref(decoding.packet);
    if (code < 0) {
      error = path + ": " + errorText(code);
      return std::nullopt;
    }
    if (!drain()) {
      return std::nullopt;
    }
  }
  // A null packet tells the decoder that the input is over. Without it, frames kept back for
  // reordering would be lost from the end of the video.
  avcodec_send_packet(decoding.decoder, nullptr);
  if (!drain()) {
    return std::nullopt;
  }
  return info;
}

// Averages each scale x scale block into one colour before judging it. At scale 2, red values 250,
// 250, 254 and 254 add a quarter each and give 252. The frame must be at least `scale` times the
// screen in both directions.
VideoLikeness compareWithScreen(const RgbFrame& frame, const Framebuffer& screen, int scale) {
  VideoLikeness likeness;
  double errorSum = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      double mean[3] = {0, 0, 0};
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          const std::uint8_t* pixel = frame.at(x * scale + dx, y * scale + dy);
          for (int c = 0; c < 3; ++c) {
            mean[c] += pixel[c] / double(scale * scale);
          }
        }
      }
      int nearest = 0;
      // Above the largest possible squared distance, 3 * 255 * 255 = 195075, so entry 0 always
      // replaces it. On a tie the lower colour number stays.
      double nearestDistance = 1e9;
      for (int i = 0; i < kColourCount; ++i) {
        const auto& p = kStandardPalette[i];
        const double distance = (mean[0] - p.r) * (mean[0] - p.r) +
                                (mean[1] - p.g) * (mean[1] - p.g) +
                                (mean[2] - p.b) * (mean[2] - p.b);
        if (distance < nearestDistance) {
          nearestDistance = distance;
          nearest = i;
        }
      }
      const auto& want = kStandardPalette[screen.at(x, y)];
      likeness.wrongColours += nearest != screen.at(x, y);
      errorSum +=
          std::abs(mean[0] - want.r) + std::abs(mean[1] - want.g) + std::abs(mean[2] - want.b);
    }
  }
  // Three channels for each screen pixel: being off by 3 in red alone everywhere gives a mean
  // error of 1.
  likeness.meanError = errorSum / (3.0 * kScreenWidth * kScreenHeight);
  return likeness;
}

}  // namespace ruitvlk
