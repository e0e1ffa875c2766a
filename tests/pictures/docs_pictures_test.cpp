// The pictures of docs/: the script behind `make pictures` runs, makes valid files, and makes
// the very pictures that docs/ holds (by content), so that they stay true to the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/support/gif_reader.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_directory.h"
#include "tests/support/video_reader.h"

namespace ruitvlk {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = RUITVLK_SOURCE_DIR;

void expectSamePng(const fs::path& made, const fs::path& kept) {
  std::string error;
  const auto image = readIndexedPng(made.string(), error);
  ASSERT_TRUE(image) << error;
  const auto docs = readIndexedPng(kept.string(), error);
  ASSERT_TRUE(docs) << error << "; run make pictures";
  EXPECT_EQ(image->width, docs->width);
  EXPECT_EQ(image->height, docs->height);
  EXPECT_TRUE(image->pixels == docs->pixels) << kept << " is out of date: run make pictures";
}

TEST(DocsPictures, MakePicturesMakesValidFilesEqualToThoseInDocs) {
  const testing::TempDirectory out("ruitvlk-pictures");
  const std::string command = (kSource / "scripts/make_pictures.sh").string() + " " +
                              RUITVLK_BUILD_DIR + " " + out.path().string() + " >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  for (const char* picture : {"screenshot.png", "cases.png", "font.png"}) {
    SCOPED_TRACE(picture);
    expectSamePng(out.path() / picture, kSource / "docs" / picture);
  }

  std::string error;
  const auto run = readAnimation(out.file("run.gif"), error);
  ASSERT_TRUE(run) << error;
  EXPECT_TRUE(run->loopsForEver);
  EXPECT_LT(fs::file_size(out.file("run.gif")), 2'000'000u);
  const auto docs = readAnimation((kSource / "docs/run.gif").string(), error);
  ASSERT_TRUE(docs) << error << "; run make pictures";
  ASSERT_EQ(run->frames.size(), docs->frames.size()) << "docs/run.gif is out of date";
  for (std::size_t i = 0; i < run->frames.size(); ++i) {
    EXPECT_TRUE(run->frames[i].screen == docs->frames[i].screen)
        << "frame " << i << " of docs/run.gif is out of date: run make pictures";
  }

  // The MP4 beside it: its encoder's bytes may differ from one FFmpeg to the next, so both the
  // one made and the one kept are compared with the GIF's frames, within the video tolerance.
  for (const fs::path& video : {fs::path(out.file("run.mp4")), kSource / "docs/run.mp4"}) {
    SCOPED_TRACE(video);
    long worstWrong = 0;
    const auto info = readVideo(
        video.string(),
        [&](long index, const RgbFrame& frame) {
          ASSERT_LT(index, static_cast<long>(run->frames.size()));
          worstWrong = std::max(
              worstWrong, compareWithScreen(frame, run->frames[index].screen, 2).wrongColours);
        },
        error);
    ASSERT_TRUE(info) << error << "; run make pictures";
    EXPECT_EQ(info->codec, "h264");
    EXPECT_EQ(info->frames, static_cast<long>(run->frames.size()));
    EXPECT_EQ(info->rateNumerator, 25 * info->rateDenominator);
    EXPECT_LE(worstWrong, kScreenWidth * kScreenHeight / 200) << "out of date: run make pictures";
  }
}

}  // namespace
}  // namespace ruitvlk
