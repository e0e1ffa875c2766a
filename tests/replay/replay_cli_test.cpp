// The replay tool as a user runs it: its arguments, its exit status and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/palette.h"
#include "tests/support/gif_reader.h"
#include "tests/support/png_reader.h"
#include "tests/support/replay_fixture.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string stderrText;
};

// Runs the tool with the given arguments (already shell-quoted where needed).
ToolRun replay(const std::string& arguments) {
  const fs::path errors =
      fs::temp_directory_path() / ("replay-stderr-" + std::to_string(::getpid()));
  const std::string command =
      std::string(RUITVLK_REPLAY) + " " + arguments + " >/dev/null 2>" + errors.string();
  const int raw = std::system(command.c_str());
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(errors);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReplayCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("replay-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ReplayCli, BadArgumentsGetOneLineStatusTwoAndWriteNothing) {
  const std::string state = (dir_ / "state.json").string();
  const char* const bad[] = {
      "--frobnicate",
      "--build 3",
      "--clock 25:00:00.00",
      "--clock 12:00",
      "--keys 'a'",
      "--keys '0:a'",
      "--keys '1:banana'",
      "--passes 0",
      "--ticks 5",
      "--build 2 --ticks 1573040",
      "--passes",
      "--screen /nonexistent-dir/x.png",
      "--gif /nonexistent-dir/x.gif",
      "--every 0",
      "--every 2x",
      "--delay 0",
      "--delay 65536",
      "--session /nonexistent-dir/session.txt",
      "--cases /nonexistent-dir/cases.png",
  };
  for (const char* arguments : bad) {
    const ToolRun run = replay(std::string(arguments) + " --state " + state);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1)
        << arguments << ": " << run.stderrText;
    EXPECT_EQ(run.stderrText.rfind("ruitvlk-replay: ", 0), 0u) << run.stderrText;
    EXPECT_FALSE(fs::exists(state)) << arguments;
  }
  EXPECT_EQ(replay("--help").status, 0);
}

TEST_F(ReplayCli, WritesTheGridAndTheStateOfTheRun) {
  const fs::path grid = dir_ / "grid.txt";
  const fs::path state = dir_ / "state.json";
  const ToolRun run =
      replay("--build 2 --clock 00:00:00.00 --keys '1:t 2:2 3:space' --passes 9 --grid " +
             grid.string() + " --state " + state.string());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  // Midnight in the second build: startvul 0, so every cell is dead.
  std::string expectedGrid;
  for (int y = 0; y < 102; ++y) {
    for (int x = 0; x < 102; ++x) {
      expectedGrid += x == 0 ? "0" : " 0";
    }
    expectedGrid += "\n";
  }
  EXPECT_EQ(readFile(grid), expectedGrid);
  EXPECT_EQ(readFile(state),
            "{\"geval\": \"t\", \"startvul\": 0, \"table\": [0, 0, 0, 0, 0, 0, 9, 0, 0], "
            "\"liveColour\": 3, \"passes\": 3, \"sweeps\": 2, \"end\": \"space\"}\n");
}

TEST_F(ReplayCli, AnOutputThatFailsLateLeavesNoOtherOutputBehind) {
  // The state file's place passes the check made before the run but cannot be written.
  const fs::path grid = dir_ / "grid.txt";
  const fs::path gif = dir_ / "run.gif";
  const ToolRun run = replay("--passes 5 --grid " + grid.string() + " --gif " + gif.string() +
                             " --state /proc/self/stat");
  EXPECT_EQ(run.status, 2) << run.stderrText;
  EXPECT_FALSE(fs::exists(grid));
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ReplayCli, TheScreenFileHoldsTheColourNumbersOfTheLastScreen) {
  const fs::path screen = dir_ / "screen.png";
  const ToolRun run =
      replay("--clock 08:15:00.00 --keys '2:z 4:0' --passes 6 --screen " + screen.string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const auto image = ruitvlk::readIndexedPng(screen.string());
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, ruitvlk::kScreenWidth);
  ASSERT_EQ(image->height, ruitvlk::kScreenHeight);
  ASSERT_EQ(image->palette.size(), ruitvlk::kStandardPalette.size());
  for (std::size_t i = 0; i < image->palette.size(); ++i) {
    EXPECT_EQ(image->palette[i].r, ruitvlk::kStandardPalette[i].r);
    EXPECT_EQ(image->palette[i].g, ruitvlk::kStandardPalette[i].g);
    EXPECT_EQ(image->palette[i].b, ruitvlk::kStandardPalette[i].b);
  }
  const auto expected = ruitvlk::testing::runHeadless("2:z 4:0", 6, 1, "08:15:00.00");
  EXPECT_TRUE(std::equal(image->pixels.begin(), image->pixels.end(), expected.screen.pixels.begin(),
                         expected.screen.pixels.end()));
}

// A frame every second pass: passes 1, 3 and 5, each the screen that the run shows there.
TEST_F(ReplayCli, TheGifHoldsTheScreenOfEveryKthPassAtItsDelay) {
  const fs::path gif = dir_ / "run.gif";
  const ToolRun run = replay(
      "--clock 08:15:00.00 --keys '2:z 4:8' --passes 6 --every 2 --delay 9 "
      "--gif " +
      gif.string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::string error;
  const auto animation = ruitvlk::readAnimation(gif.string(), error);
  ASSERT_TRUE(animation) << error;
  EXPECT_TRUE(animation->loopsForEver);
  ASSERT_EQ(animation->frames.size(), 3u);
  for (int frame = 0; frame < 3; ++frame) {
    const long pass = 1 + 2 * frame;
    SCOPED_TRACE(pass);
    const auto expected = ruitvlk::testing::runHeadless("2:z 4:8", pass, 1, "08:15:00.00");
    EXPECT_TRUE(animation->frames[frame].screen == expected.screen);
    EXPECT_EQ(animation->frames[frame].delayHundredths, 9);
  }
}

TEST_F(ReplayCli, ASessionPlaysBackAndAMalformedOneIsRefusedWithItsLineNumber) {
  const fs::path session = dir_ / "session.txt";
  const fs::path state = dir_ / "state.json";
  std::ofstream(session) << "ruitvlk-session 1\n# a comment\nbuild 2\nticks 0\nterminal no\n"
                            "key 1:t\nkey 2:2\nkey 3:space\nend 3 space\n";
  ToolRun run = replay("--session " + session.string() + " --state " + state.string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(readFile(state),
            "{\"geval\": \"t\", \"startvul\": 0, \"table\": [0, 0, 0, 0, 0, 0, 9, 0, 0], "
            "\"liveColour\": 3, \"passes\": 3, \"sweeps\": 2, \"end\": \"space\"}\n");

  run = replay("--session " + session.string() + " --keys '1:a'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderrText.find("--keys does not go with it"), std::string::npos) << run.stderrText;

  std::ofstream(session) << "ruitvlk-session 1\nbuild 1\nclock 12:00:00.00\n\nkey 4:banana\n";
  run = replay("--session " + session.string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.stderrText, "ruitvlk-replay: " + session.string() +
                                ": line 5: key token '4:banana': unknown key\n");
}

TEST_F(ReplayCli, TimingPrintsGenerationsPerSecond) {
  const ToolRun run = replay("--passes 50 --timing");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.stderrText.find("generations per second"), std::string::npos) << run.stderrText;
}

}  // namespace
