// The replay tool's videos, decoded again: their frames against the screens of the same run,
// their frame count, rate and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "console/palette.h"
#include "tests/support/gif_reader.h"
#include "tests/support/replay_fixture.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tool_run.h"
#include "tests/support/video_reader.h"

namespace {

namespace fs = std::filesystem;
using ruitvlk::Framebuffer;
using ruitvlk::kScreenHeight;
using ruitvlk::kScreenWidth;
using ruitvlk::kStandardPalette;
using ruitvlk::RgbFrame;

constexpr const char* kStart = "--clock 08:15:00.00 --keys '2:z 4:8' ";

// The screens of that run at the key polls of passes 1, 1 + every, ... up to `passes`.
std::vector<Framebuffer> sampledScreens(long passes, long every) {
  auto options = ruitvlk::testing::headlessOptions("2:z 4:8", passes, 1, "08:15:00.00");
  std::vector<Framebuffer> screens;
  ruitvlk::replay::runReplay(
      options, {.watcher = [&](long pass, const ruitvlk::Automaton&, const Framebuffer& screen) {
        if ((pass - 1) % every == 0) {
          screens.push_back(screen);
        }
      }});
  return screens;
}

// The screens of the recorded session at the key polls of `passes`, each from a run of its own
// that stops there, as `ruitvlk-replay --session FILE --passes N --screen` gives it.
std::vector<Framebuffer> sessionScreens(const std::vector<long>& passes) {
  std::vector<Framebuffer> screens;
  for (const long pass : passes) {
    auto parsed = ruitvlk::replay::parseReplayOptions(
        {"--session", RUITVLK_SESSION_FIXTURE, "--passes", std::to_string(pass)});
    EXPECT_TRUE(std::holds_alternative<ruitvlk::replay::ReplayOptions>(parsed));
    screens.push_back(
        ruitvlk::replay::runReplay(std::get<ruitvlk::replay::ReplayOptions>(parsed)).screen);
  }
  return screens;
}

// Whether every frame pixel has the palette colour of the screen pixel it shows at `scale`.
::testing::AssertionResult showsExactly(const RgbFrame& frame, const Framebuffer& screen,
                                        int scale) {
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const auto& want = kStandardPalette[screen.at(x / scale, y / scale)];
      const std::uint8_t* got = frame.at(x, y);
      if (got[0] != want.r || got[1] != want.g || got[2] != want.b) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class ReplayVideo : public ::testing::Test {
 protected:
  ruitvlk::testing::ToolRun replay(const std::string& arguments) {
    return ruitvlk::testing::runTool(std::string(RUITVLK_REPLAY) + " " + arguments);
  }
  const ruitvlk::testing::TempDirectory temp_{"replay-video"};
  const fs::path& dir_ = temp_.path();
};

// The lossless form at an odd scale, beside a GIF of the same run: both hold the screens of
// passes 1, 3, ... 11, the video pixel for pixel.
TEST_F(ReplayVideo, TheLosslessVideoDecodesToExactlyTheScreensTheGifHolds) {
  const fs::path video = dir_ / "run.mkv";
  const fs::path gif = dir_ / "run.gif";
  const auto run = replay(std::string(kStart) + "--passes 12 --every 2 --fps 25 --scale 3 " +
                          "--video " + video.string() + " --gif " + gif.string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "");
  const std::vector<Framebuffer> screens = sampledScreens(12, 2);
  ASSERT_EQ(screens.size(), 6u);

  std::string error;
  const auto animation = ruitvlk::readAnimation(gif.string(), error);
  ASSERT_TRUE(animation) << error;
  ASSERT_EQ(animation->frames.size(), screens.size());
  const auto info = ruitvlk::readVideo(
      video.string(),
      [&](long index, const RgbFrame& frame) {
        ASSERT_LT(index, static_cast<long>(screens.size()));
        EXPECT_TRUE(animation->frames[index].screen == screens[index]) << "GIF frame " << index;
        EXPECT_TRUE(showsExactly(frame, screens[index], 3)) << "frame " << index;
      },
      error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->codec, "ffv1");
  EXPECT_EQ(info->frames, 6);
  EXPECT_EQ(info->width, 3 * kScreenWidth);
  EXPECT_EQ(info->height, 3 * kScreenHeight);
  EXPECT_EQ(info->rateNumerator, 25 * info->rateDenominator);
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"run.gif", "run.mkv"}));
}

// A recorded session of the second build, with a restart and a pause, as a lossless video at
// the default scale and rate: a frame at the key poll of every third pass that the run
// reached before the space bar ended it in pass 24, each the replay's screen of that pass.
TEST_F(ReplayVideo, ARecordedSessionsVideoHoldsItsScreensUpToItsEnd) {
  const fs::path video = dir_ / "session.mkv";
  const auto run = replay(std::string("--session ") + RUITVLK_SESSION_FIXTURE +
                          " --every 3 --video " + video.string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const std::vector<long> passes{1, 4, 7, 10, 13, 16, 19, 22};
  const std::vector<Framebuffer> screens = sessionScreens(passes);
  // The restart in pass 11 and the keys before it show: no two sampled screens are alike.
  for (std::size_t i = 1; i < screens.size(); ++i) {
    EXPECT_FALSE(screens[i] == screens[i - 1])
        << "passes " << passes[i - 1] << " and " << passes[i];
  }
  std::string error;
  const auto info = ruitvlk::readVideo(
      video.string(),
      [&](long index, const RgbFrame& frame) {
        ASSERT_LT(index, static_cast<long>(screens.size()));
        EXPECT_TRUE(showsExactly(frame, screens[index], 2)) << "pass " << passes[index];
      },
      error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->codec, "ffv1");
  EXPECT_EQ(info->frames, static_cast<long>(passes.size()));
  EXPECT_EQ(info->width, 2 * kScreenWidth);
  EXPECT_EQ(info->height, 2 * kScreenHeight);
  EXPECT_EQ(info->rateNumerator, 30 * info->rateDenominator);
}

// The lossy forms at the default scale and rate. Tolerance: at most 1 screen pixel in 200 is
// nearer another palette colour than its own, and the mean error is at most 8 of 255 a
// channel; an encoder that shifts the picture, swaps chroma planes or takes the wrong matrix
// fails both by far.
TEST_F(ReplayVideo, TheLossyVideosShowTheScreensWithinTolerance) {
  const std::vector<Framebuffer> screens = sampledScreens(20, 1);
  for (const auto& [file, codec] : {std::pair{"run.mp4", "h264"}, std::pair{"run.webm", "vp9"},
                                    std::pair{"mp4-by-option.video", "h264"}}) {
    SCOPED_TRACE(file);
    const fs::path video = dir_ / file;
    const std::string form = video.extension() == ".video" ? "--video-form mp4 " : "";
    const auto run =
        replay(std::string(kStart) + "--passes 20 " + form + "--video " + video.string());
    ASSERT_EQ(run.status, 0) << run.stderrText;
    ruitvlk::VideoLikeness worst;
    std::string error;
    const auto info = ruitvlk::readVideo(
        video.string(),
        [&](long index, const RgbFrame& frame) {
          ASSERT_LT(index, static_cast<long>(screens.size()));
          const auto likeness = ruitvlk::compareWithScreen(frame, screens[index], 2);
          worst.wrongColours = std::max(worst.wrongColours, likeness.wrongColours);
          worst.meanError = std::max(worst.meanError, likeness.meanError);
        },
        error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->codec, codec);
    EXPECT_EQ(info->frames, 20);
    EXPECT_EQ(info->width, 2 * kScreenWidth);
    EXPECT_EQ(info->height, 2 * kScreenHeight);
    EXPECT_EQ(info->rateNumerator, 30 * info->rateDenominator);
    EXPECT_LE(worst.wrongColours, kScreenWidth * kScreenHeight / 200);
    EXPECT_LE(worst.meanError, 8.0);
    std::printf("%s: at worst %ld wrong colours, mean error %.2f\n", file, worst.wrongColours,
                worst.meanError);
  }
}

}  // namespace
