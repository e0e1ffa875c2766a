// The replay tool as a user runs it: its arguments, its exit status and the files it writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/palette.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/gif_reader.h"
#include "tests/support/png_reader.h"
#include "tests/support/replay_fixture.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using ruitvlk::window_test::ChildProcess;
using ruitvlk::window_test::currentEnvironment;
using namespace std::chrono_literals;

using ruitvlk::testing::ToolRun;

// Runs the tool with the given arguments (already shell-quoted where needed).
ToolRun replay(const std::string& arguments) {
  return ruitvlk::testing::runTool(std::string(RUITVLK_REPLAY) + " " + arguments);
}

using ruitvlk::testing::readFile;

class ReplayCli : public ::testing::Test {
 protected:
  const ruitvlk::testing::TempDirectory temp_{"replay-cli"};
  const fs::path& dir_ = temp_.path();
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
      "--video /nonexistent-dir/x.mp4",
      "--video x.avi",
      "--video-form avi --video x.mp4",
      "--fps 0",
      "--fps 241",
      "--scale 0",
      "--scale 9",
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
  const fs::path video = dir_ / "run.mkv";
  const ToolRun run = replay("--passes 5 --grid " + grid.string() + " --gif " + gif.string() +
                             " --video " + video.string() + " --state /proc/self/stat");
  EXPECT_EQ(run.status, 2) << run.stderrText;
  EXPECT_FALSE(fs::exists(grid));
  EXPECT_TRUE(fs::is_empty(dir_));
}

// The outputs are staged beside their places under names such as NAME.partial; a file of the
// user's with such a name stays as it was, whether the run writes its outputs or fails late.
TEST_F(ReplayCli, AUsersFileNamedLikeAStagedOutputStaysAsItWas) {
  const std::vector<std::string> outputs{"grid.txt", "screen.png", "run.gif", "run.mkv"};
  for (const std::string& output : outputs) {
    std::ofstream(dir_ / (output + ".partial")) << "mine\n";
  }
  const std::string asked = "--passes 5 --grid " + (dir_ / "grid.txt").string() + " --screen " +
                            (dir_ / "screen.png").string() + " --gif " +
                            (dir_ / "run.gif").string() + " --video " + (dir_ / "run.mkv").string();
  EXPECT_EQ(replay(asked + " --state /proc/self/stat").status, 2);
  const ToolRun run = replay(asked);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected;
  for (const std::string& output : outputs) {
    EXPECT_EQ(readFile(dir_ / (output + ".partial")), "mine\n") << output;
    EXPECT_GT(fs::file_size(dir_ / output), 0u) << output;
    expected.push_back(output);
    expected.push_back(output + ".partial");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// A small file system of its own, filled to the last byte: mounting one needs root.
TEST_F(ReplayCli, AFullDiskGetsOneLineStatusTwoAndLeavesEarlierFilesAsTheyWere) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "not root, so no small file system can be mounted to fill";
  }
  const fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    const fs::path& disk;
    ~Unmount() { ::umount2(disk.c_str(), MNT_DETACH); }
  } unmount{disk};

  const fs::path state = disk / "state.json";
  ASSERT_EQ(replay("--passes 3 --state " + state.string()).status, 0);
  const std::string earlier = readFile(state);
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      filler.flush();
    }
  }
  const ToolRun run =
      replay("--keys 1:. --passes 5 --screen " + (disk / "screen.png").string() + " --grid " +
             (disk / "grid.txt").string() + " --state " + state.string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
  EXPECT_EQ(run.stderrText.rfind("ruitvlk-replay: ", 0), 0u) << run.stderrText;
  // It names the file the user asked for, and the system's reason.
  EXPECT_EQ(run.stderrText, "ruitvlk-replay: cannot write " + (disk / "screen.png").string() +
                                ": No space left on device\n");
  EXPECT_EQ(readFile(state), earlier);
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(disk)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"filler", "state.json"}));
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

// Rules of the program that a unit test holds on its own, here once more end to end: through
// the tool's command line, its key script and its state file.
TEST_F(ReplayCli, KeyScriptsCarryTheirRulesThroughToTheStateFile) {
  const struct {
    const char* name;
    const char* arguments;
    const char* state;  // the end of the state file, from "startvul" or from "passes"
  } cases[] = {
      // A token splits at its first colon: "1::" types ":", which takes pass 1's key poll, so
      // the space bar ends pass 2.
      {"the key ':'", "--keys '1:: 1:space' --passes 5",
       "\"passes\": 2, \"sweeps\": 1, \"end\": \"space\"}"},
      {"the README's 7::", "--keys '7::' --passes 7",
       "\"passes\": 7, \"sweeps\": 6, \"end\": \"script\"}"},
      {"a space typed", "--keys '1:space' --passes 3",
       "\"passes\": 1, \"sweeps\": 0, \"end\": \"space\"}"},
      // At midnight the first draw is 12820163 / 2^24 (0.764...): two "+" restart, the third
      // finds startvul above 0.9 and lets the sweep run.
      {"the upper limit of +", "--clock 00:00:00.00 --keys '1:+ 2:+ 3:+' --passes 4",
       "\"startvul\": 0.964141309, \"table\": [0, 0, 3, 0, 0, 0, 9, 0, 0], \"liveColour\": 3, "
       "\"passes\": 4, \"sweeps\": 1, \"end\": \"script\"}"},
      // Seven "-" restart down to 0.064...; the eighth finds startvul below 0.1.
      {"the lower limit of -",
       "--clock 00:00:00.00 --keys '1:- 2:- 3:- 4:- 5:- 6:- 7:- 8:-' --passes 9",
       "\"startvul\": 0.0641412362, \"table\": [0, 0, 3, 0, 0, 0, 9, 0, 0], \"liveColour\": 3, "
       "\"passes\": 9, \"sweeps\": 1, \"end\": \"script\"}"},
  };
  const fs::path state = dir_ / "state.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = replay(std::string(c.arguments) + " --state " + state.string());
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_TRUE(readFile(state).ends_with(std::string(c.state) + "\n")) << readFile(state);
  }
}

TEST_F(ReplayCli, ASeedingDrawEqualToStartvulLeavesItsCellDead) {
  // Found by a search over the second build's day: from 114550 ticks startvul is the first
  // draw rounded to single precision, 0.452918559, and draw 4183 of the seeding, the one of
  // cell (41, 0), is exactly that value. Only a draw below startvul is live.
  const fs::path grid = dir_ / "grid.txt";
  const fs::path state = dir_ / "state.json";
  const ToolRun run =
      replay("--build 2 --ticks 114550 --grid " + grid.string() + " --state " + state.string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_NE(readFile(state).find("\"startvul\": 0.452918559,"), std::string::npos);
  std::istringstream firstRow(readFile(grid).substr(0, readFile(grid).find('\n')));
  std::vector<int> cells{std::istream_iterator<int>(firstRow), std::istream_iterator<int>()};
  ASSERT_EQ(cells.size(), 102u);
  EXPECT_EQ(cells[41], 0);
  // Its neighbours on the row, for contrast: live ones are in the seeding's colour 3.
  EXPECT_EQ(cells[38], 3);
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

  // A file that cannot be read says the system's reason.
  for (const auto& [path, reason] : {std::pair{dir_ / "missing.txt", "No such file or directory"},
                                     std::pair{dir_, "Is a directory"}}) {
    run = replay("--session " + path.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText,
              "ruitvlk-replay: cannot read the session " + path.string() + ": " + reason + "\n");
  }

  std::ofstream(session) << "ruitvlk-session 1\nbuild 1\nclock 12:00:00.00\n\nkey 4:banana\n";
  run = replay("--session " + session.string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.stderrText, "ruitvlk-replay: " + session.string() +
                                ": line 5: key token '4:banana': unknown key\n");
}

TEST_F(ReplayCli, TwoOutputsNamingOneFileAreRefusedBeforeAnythingRuns) {
  const fs::path out = dir_ / "out.json";
  std::ofstream(out) << "keep\n";
  fs::create_symlink(out, dir_ / "link.json");
  const std::string same = out.string();
  const std::string dotted = (dir_ / "." / "out.json").string();
  const std::string linked = (dir_ / "link.json").string();
  const fs::path picture = dir_ / "same.png";
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--state " + same + " --grid " + same, "--grid and --state both name " + same},
      {"--screen " + picture.string() + " --cases " + (dir_ / "." / "same.png").string(),
       "--screen and --cases both name " + (dir_ / "." / "same.png").string()},
      {"--grid " + dotted + " --gif " + same, "--grid and --gif both name " + same},
      {"--state " + linked + " --screen " + same, "--screen and --state both name " + linked},
      {"--video " + dotted + " --gif " + same, "--gif and --video both name " + dotted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = replay("--passes 3 " + c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText,
              "ruitvlk-replay: " + c.message + "; give each output a file of its own\n");
    EXPECT_EQ(readFile(out), "keep\n");
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  }
}

// Ctrl+C or SIGTERM during a long run: the earlier files stay, nothing half written is left,
// neither of the GIF nor of the video.
TEST_F(ReplayCli, AStopSignalLeavesEveryOutputAsItWas) {
  const fs::path gif = dir_ / "long.gif";
  const fs::path video = dir_ / "long.mkv";
  const fs::path state = dir_ / "state.json";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::ofstream(gif) << "earlier animation";
    std::ofstream(video) << "earlier video";
    ChildProcess child({RUITVLK_REPLAY, "--passes", "100000000", "--gif", gif.string(), "--video",
                        video.string(), "--state", state.string()},
                       currentEnvironment());
    // Stopped once frames are going to both staged animations.
    const fs::path partial = dir_ / "long.gif.partial";
    const fs::path partialVideo = dir_ / "long.mkv.partial";
    while (!(fs::exists(partial) && fs::file_size(partial) > 10'000 && fs::exists(partialVideo) &&
             fs::file_size(partialVideo) > 10'000) &&
           child.running()) {
      std::this_thread::sleep_for(10ms);
    }
    child.sendSignal(signal);
    ASSERT_TRUE(child.waitForExit(60s));
    EXPECT_EQ(child.exitStatus(), 130);
    EXPECT_EQ(child.errors(), "ruitvlk-replay: stopped; " + state.string() + ", " + gif.string() +
                                  ", " + video.string() + " are as they were\n");
    EXPECT_EQ(readFile(gif), "earlier animation");
    EXPECT_EQ(readFile(video), "earlier video");
    EXPECT_FALSE(fs::exists(state));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  }
}

// A session edited by hand, or a break that landed elsewhere, ends otherwise than recorded.
TEST_F(ReplayCli, ASessionThatEndsOtherwiseThanItsRecordingGetsANote) {
  const fs::path session = dir_ / "session.txt";
  const std::string start = "ruitvlk-session 1\nbuild 2\nticks 0\nterminal no\nkey 10:e\n";
  const struct {
    const char* name;
    std::string lines;
    std::string arguments;
    std::string note;
  } cases[] = {
      {"as recorded", "key 20:space\nend 20 space\n", "", ""},
      {"stopped before its end", "end 20 space\n", " --passes 20", ""},
      {"its last key taken out", "end 20 space\n", "",
       "ruitvlk-replay: note: the replay ended by script after pass 21, the recording by "
       "space after pass 20\n"},
      {"run on past its end", "key 20:space\nend 30 space\n", "",
       "ruitvlk-replay: note: the replay ended by space after pass 20, the recording by space "
       "after pass 30\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(session) << start << c.lines;
    const ToolRun run = replay("--session " + session.string() + c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stderrText, c.note);
  }
}

TEST_F(ReplayCli, TimingPrintsGenerationsPerSecond) {
  const ToolRun run = replay("--passes 50 --timing");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.stderrText.find("generations per second"), std::string::npos) << run.stderrText;
}

}  // namespace
