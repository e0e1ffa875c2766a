// The video writer's choice of encoder: each form asks for its encoders in order of
// preference, and an FFmpeg that has none of them gets one line naming what is missing, with
// no file left behind. This FFmpeg has every encoder, so the tests give the writer a lookup
// of their own.
#include "pictures/video_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using ruitvlk::VideoFile;
using ruitvlk::VideoForm;

TEST(VideoFile, AnFfmpegWithoutTheFormsEncodersGetsOneLineAndNoFile) {
  struct Case {
    VideoForm form;
    const char* file;
    std::vector<std::string> asked;  // in order of preference
    const char* missing;
  };
  const Case cases[] = {
      {VideoForm::Mp4,
       "run.mp4",
       {"libx264", "libopenh264"},
       "H.264 encoder (libx264 or libopenh264)"},
      {VideoForm::WebM, "run.webm", {"libvpx-vp9"}, "VP9 encoder (libvpx-vp9)"},
      {VideoForm::Lossless, "run.mkv", {"ffv1"}, "FFV1 encoder"},
  };
  const ruitvlk::testing::TempDirectory temp("video-file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = temp.file(c.file);
    std::vector<std::string> asked;
    const ruitvlk::EncoderLookup findsNone = [&asked](const char* name) {
      asked.emplace_back(name);
      return nullptr;
    };
    std::string error;
    const auto video = VideoFile::create(path, {.form = c.form}, error, findsNone);
    EXPECT_EQ(video, nullptr);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(error, "cannot write " + path + ": this FFmpeg has no " + c.missing);
    EXPECT_TRUE(fs::is_empty(temp.path()));
  }
}

}  // namespace
