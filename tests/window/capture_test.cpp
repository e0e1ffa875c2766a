// Keeping what the window shows: screenshots taken in the window, sessions recorded there and
// played back by the replay tool to the very same screen, and the pace of --rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/file_text.h"
#include "tests/support/png_reader.h"
#include "tests/window/window_files.h"
#include "tests/window/window_session.h"

namespace ruitvlk::window_test {
namespace {

namespace fs = std::filesystem;

// ruitvlk-YYYYMMDD-HHMMSS.png
bool isScreenshotName(const std::string& name) {
  const std::string pattern = "ruitvlk-########-######.png";
  if (name.size() != pattern.size()) {
    return false;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(name[i]))
                          : name[i] != pattern[i]) {
      return false;
    }
  }
  return true;
}

class RecordedWindow : public WindowSession, public ::testing::WithParamInterface<Program> {};

// geval letters, digits, a "+" and a "." restart and a pause, with a screenshot while paused:
// the recording replayed up to the pause pass gives the screenshot, pixel for pixel, and
// replayed whole ends as the window run did.
TEST_P(RecordedWindow, ReplaysToTheScreenshotOfThePauseAndToTheEnd) {
  const fs::path directory = freshDirectory(std::string("recorded-") + GetParam().name);
  const fs::path session = directory / "session.txt";
  ASSERT_NO_FATAL_FAILURE(
      start(GetParam(), Streams::Pipes,
            {"--record", session.string(), "--capture-dir", directory.string()}));
  for (const char* key : {"e", "3", "plus", "7", "period", "z", "8"}) {
    type(key);
    std::this_thread::sleep_for(150ms);
  }
  type("p");
  const std::optional<Framebuffer> paused = waitForStillScreen();
  ASSERT_TRUE(paused);
  type("Print");
  const std::vector<fs::path> shots = waitForScreenshots(directory);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(isScreenshotName(shots[0].filename().string())) << shots[0];
  const std::optional<IndexedImage> shot = readIndexedPng(shots[0].string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, kScreenWidth);
  ASSERT_EQ(shot->height, kScreenHeight);
  EXPECT_TRUE(asScreen(*shot) == *paused) << "the screenshot is not what the window shows";
  // The screenshot key did not end the pause.
  EXPECT_TRUE(screen() == *paused);

  type("space");  // ends the pause, and is thrown away
  std::this_thread::sleep_for(300ms);
  type("space");
  expectEndsWithStatusZero();
  EXPECT_NE(program_->errors().find("screenshot saved to " + shots[0].string()), std::string::npos)
      << program_->errors();

  const std::string recorded = readFile(session);
  // The pause is in the pass whose key poll took "p": the pass in which "p" reached the queue,
  // or a later one when other keys were still waiting there (a slow machine).
  const std::optional<long> pKeyPass = lastPassOf(recorded, "key", "p");
  const std::optional<long> pausePass = lastPassOf(recorded, "wait", "space");
  const std::optional<long> endPass = lastPassOf(recorded, "end", "space");
  ASSERT_TRUE(pKeyPass && pausePass && endPass) << recorded;
  EXPECT_GE(*pausePass, *pKeyPass) << recorded;

  const fs::path replayed = directory / "replayed.png";
  const fs::path state = directory / "state.json";
  const Environment environment = currentEnvironment();
  const auto toPause = runCommand({RUITVLK_REPLAY, "--session", session.string(), "--passes",
                                   std::to_string(*pausePass), "--screen", replayed.string()},
                                  environment, kExitTimeout);
  ASSERT_TRUE(toPause && toPause->status == 0) << (toPause ? toPause->errors : "");
  const std::optional<IndexedImage> replayedScreen = readIndexedPng(replayed.string());
  ASSERT_TRUE(replayedScreen);
  EXPECT_TRUE(replayedScreen->pixels == shot->pixels)
      << "the replay up to pass " << *pausePass << " differs from the screenshot\n"
      << recorded;

  const auto whole =
      runCommand({RUITVLK_REPLAY, "--session", session.string(), "--state", state.string()},
                 environment, kExitTimeout);
  ASSERT_TRUE(whole && whole->status == 0) << (whole ? whole->errors : "");
  EXPECT_EQ(whole->errors, "");
  const std::string json = readFile(state);
  EXPECT_NE(json.find("\"passes\": " + std::to_string(*endPass) + ","), std::string::npos) << json;
  EXPECT_NE(json.find("\"end\": \"space\""), std::string::npos) << json;
}

INSTANTIATE_TEST_SUITE_P(WindowPrograms, RecordedWindow,
                         ::testing::Values(kFirstBuild, kSecondBuild),
                         [](const auto& instance) { return std::string(instance.param.name); });

using CaptureWindow = WindowSession;

TEST_F(CaptureWindow, AScreenshotThatCannotBeWrittenIsReportedAndTheProgramRunsOn) {
  const fs::path directory = freshDirectory("vanishing-capture-dir");
  ASSERT_NO_FATAL_FAILURE(
      start(kFirstBuild, Streams::Pipes, {"--capture-dir", directory.string()}));
  fs::remove(directory);
  type("F12");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(program_->running());
  type("space");
  expectEndsWithStatusZero();
  EXPECT_NE(
      program_->errors().find("ruitvlk: screenshot not saved: cannot create " + directory.string()),
      std::string::npos)
      << program_->errors();
  EXPECT_EQ(std::count(program_->errors().begin(), program_->errors().end(), '\n'), 1)
      << program_->errors();
}

// On a terminal the first build's break waits for a key; a screenshot then shows the prompt,
// and does not answer it.
TEST_F(CaptureWindow, AScreenshotWhileTheBreakPromptWaitsShowsThePrompt) {
  const fs::path directory = freshDirectory("prompt");
  ASSERT_NO_FATAL_FAILURE(
      start(kFirstBuild, Streams::Terminal, {"--capture-dir", directory.string()}));
  type("ctrl+Pause");
  ASSERT_TRUE(waitForScreen(
      [](const Framebuffer& s) { return showsTextShape(s, 29, "Hit any key to return to system"); },
      "the prompt on row 29"));
  // Keys typed while the prompt appears do not answer it: give it time to settle.
  std::this_thread::sleep_for(1500ms);
  type("Print");
  const std::vector<fs::path> shots = waitForScreenshots(directory);
  ASSERT_EQ(shots.size(), 1u);
  const std::optional<IndexedImage> shot = readIndexedPng(shots[0].string());
  ASSERT_TRUE(shot);
  EXPECT_TRUE(showsTextShape(asScreen(*shot), 29, "Hit any key to return to system"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(program_->running()) << "the screenshot key answered the prompt";
  type("x");
  expectEndsWithStatusZero();
}

// At 20 generations a second, a run of a second and a half has some 30 passes, not thousands;
// the largest rate allowed is taken and runs as well.
TEST_F(CaptureWindow, RateHoldsTheProgramToItsGenerationsPerSecond) {
  for (const int rate : {20, 100'000}) {
    SCOPED_TRACE(rate);
    const fs::path directory = freshDirectory("paced");
    const fs::path session = directory / "session.txt";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(start(kSecondBuild, Streams::Pipes,
                                  {"--rate", std::to_string(rate), "--record", session.string()}));
    std::this_thread::sleep_for(1500ms);
    type("space");
    expectEndsWithStatusZero();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::optional<long> endPass = lastPassOf(readFile(session), "end", "space");
    ASSERT_TRUE(endPass);
    EXPECT_GE(*endPass, 2);
    EXPECT_LE(*endPass, static_cast<long>(rate * seconds) + 1);
  }
}

// A full disk: every write to /dev/full fails so. The run goes on, and its status says that
// the recording is short.
TEST_F(CaptureWindow, ARecordingThatCannotBeWrittenIsSaidOnceAndEndsWithStatusOne) {
  ASSERT_NO_FATAL_FAILURE(
      start(kFirstBuild, Streams::Pipes, {"--record", "/dev/full", "--overwrite"}));
  type("e");
  std::this_thread::sleep_for(300ms);
  type("space");
  ASSERT_TRUE(program_->waitForExit(kExitTimeout)) << "the program did not end";
  EXPECT_EQ(program_->exitStatus(), 1);
  EXPECT_EQ(program_->errors(),
            "ruitvlk: cannot write the session to /dev/full: No space left on device; "
            "recording stops\n");
}

// The largest pass number of the session's event lines; 0 when it has none.
long lastEventPass(const std::string& session) {
  long last = 0;
  std::istringstream lines(session);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    long pass = 0;
    words >> word >> pass;
    if (word == "key" || word == "paused" || word == "wait" || word == "resumed" ||
        word == "sigint") {
      last = std::max(last, pass);
    }
  }
  return last;
}

// Killed at any moment while keys come, the program leaves whole lines that replay to the pass
// of the last one.
TEST_F(CaptureWindow, ARecordingKilledAtARandomMomentReplaysToItsLastLine) {
  const fs::path directory = freshDirectory("killed");
  const fs::path session = directory / "session.txt";
  const fs::path state = directory / "state.json";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int run = 0; run < 6; ++run) {
    const Program& program = run % 2 == 0 ? kFirstBuild : kSecondBuild;
    SCOPED_TRACE(std::string(program.name) + ", run " + std::to_string(run));
    ASSERT_NO_FATAL_FAILURE(
        start(program, Streams::Pipes, {"--record", session.string(), "--overwrite"}));
    // Keys arrive while the moment of the kill comes; once the window is gone they go nowhere.
    std::thread typist([this] {
      for (const char* key : {"e", "3", "plus", "z", "8", "period", "4", "r"}) {
        server_->typeKeys(key);
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 600));
    program_->sendSignal(SIGKILL);
    typist.join();
    ASSERT_TRUE(program_->waitForExit(kExitTimeout));
    EXPECT_EQ(program_->exitStatus(), 128 + SIGKILL);

    const std::string recorded = readFile(session);
    ASSERT_TRUE(recorded.ends_with('\n')) << recorded;
    const auto replayed =
        runCommand({RUITVLK_REPLAY, "--session", session.string(), "--state", state.string()},
                   currentEnvironment(), kExitTimeout);
    ASSERT_TRUE(replayed);
    ASSERT_EQ(replayed->status, 0) << replayed->errors << recorded;
    EXPECT_EQ(replayed->errors, "");
    const std::string passes =
        "\"passes\": " + std::to_string(std::max(lastEventPass(recorded), 1L)) + ",";
    EXPECT_NE(readFile(state).find(passes), std::string::npos) << readFile(state) << recorded;
  }
}

}  // namespace
}  // namespace ruitvlk::window_test
