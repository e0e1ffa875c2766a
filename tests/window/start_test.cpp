// The window programs started as the replay tool starts a run: an atlas rule, a clock or the
// ticks, a key script, full screen; the session they record replays the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/png_reader.h"
#include "tests/window/window_files.h"
#include "tests/window/window_session.h"

namespace ruitvlk::window_test {
namespace {

namespace fs = std::filesystem;

struct StartCase {
  Program program;
  const char* build;
  std::vector<std::string> clock;  // --clock or --ticks with its value
  const char* sessionClock;        // the line the session holds for it
};

void PrintTo(const StartCase& start, std::ostream* out) {
  *out << start.program.name;
}

class StartedWindow : public WindowSession, public ::testing::WithParamInterface<StartCase> {};

// The rule's keys (e, then entry 0 and entry 8) take passes 1 to 3, the script's pause pass 5:
// the window pauses on the very screen that the replay tool shows for the same options, and
// the session it recorded replays to that screen as well.
TEST_P(StartedWindow, ARuleClockAndKeysStartPausesWhereTheReplayToolDoes) {
  const StartCase& c = GetParam();
  const fs::path directory = freshDirectory(std::string("started-") + c.program.name + c.clock[0]);
  const fs::path session = directory / "session.txt";
  std::vector<std::string> start{"--rule", "e-101000101", "--keys", "5:p"};
  start.insert(start.end(), c.clock.begin(), c.clock.end());
  std::vector<std::string> arguments = start;
  arguments.insert(arguments.end(), {"--record", session.string()});
  ASSERT_NO_FATAL_FAILURE(WindowSession::start(c.program, Streams::Pipes, arguments));
  waitForTitle("paused");
  const std::optional<Framebuffer> paused = waitForStillScreen();
  ASSERT_TRUE(paused);
  type("space");
  waitForTitle([](const std::string& title) { return title == kWindowTitle; }, "no state");
  type("space");
  expectEndsWithStatusZero();

  const std::string recorded = readFile(session);
  for (const char* line : {"key 1:e\n", "key 2:0\n", "key 3:8\n", "key 5:p\n"}) {
    EXPECT_NE(recorded.find(line), std::string::npos) << line << recorded;
  }
  EXPECT_NE(recorded.find(c.sessionClock), std::string::npos) << recorded;

  const Environment environment = currentEnvironment();
  const auto screenOf = [&](std::vector<std::string> argv, const fs::path& png) {
    argv.insert(argv.begin(), RUITVLK_REPLAY);
    argv.insert(argv.end(), {"--passes", "5", "--screen", png.string()});
    const auto run = runCommand(argv, environment, kExitTimeout);
    EXPECT_TRUE(run && run->status == 0) << (run ? run->errors : "");
    return readIndexedPng(png.string());
  };
  std::vector<std::string> same{"--build", c.build};
  same.insert(same.end(), start.begin(), start.end());
  const std::optional<IndexedImage> direct = screenOf(same, directory / "direct.png");
  const std::optional<IndexedImage> replayed =
      screenOf({"--session", session.string()}, directory / "replayed.png");
  ASSERT_TRUE(direct && replayed);
  EXPECT_TRUE(asScreen(*direct) == *paused) << "the replay tool's run differs";
  EXPECT_TRUE(asScreen(*replayed) == *paused) << "the recorded session differs\n" << recorded;
}

INSTANTIATE_TEST_SUITE_P(
    WindowPrograms, StartedWindow,
    ::testing::Values(
        StartCase{kFirstBuild, "1", {"--clock", "12:34:56.78"}, "clock 12:34:56.78\n"},
        StartCase{kSecondBuild, "2", {"--ticks", "777777"}, "ticks 777777\n"},
        StartCase{kSecondBuild, "2", {"--clock", "01:02:03.04"}, "ticks "}),
    [](const auto& instance) {
      return std::string(instance.param.program.name) + "_" +
             std::string(instance.param.clock[0].substr(2));
    });

class FullScreenWindow : public WindowSession {};

// Full screen is the window manager's to give: without one a window keeps its size, so the
// test runs one, a small one that keeps to the desktop's rules (EWMH).
TEST_F(FullScreenWindow, StartsFullScreen) {
  std::unique_ptr<ChildProcess> manager;
  try {
    manager = std::make_unique<ChildProcess>(std::vector<std::string>{"evilwm", "-fn", "fixed"},
                                             server_->environment());
  } catch (const SpawnError& error) {
    GTEST_SKIP() << "no window manager (evilwm) to make a window full screen: " << error.what();
  }
  // A window manager says it runs by a property of the root window.
  const auto managed = [&] {
    const auto root = runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"},
                                 server_->environment(), kExitTimeout);
    return root && root->output.find("window id") != std::string::npos;
  };
  const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
  while (!managed() && manager->running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(managed()) << "the window manager did not start: " << manager->errors();

  ASSERT_NO_FATAL_FAILURE(start(kFirstBuild, Streams::Pipes, {"--fullscreen"}));
  ASSERT_TRUE(waitForScreen(
      [&](const Framebuffer&) {
        return pictureWidth_ == kServerWidth && pictureHeight_ == kServerHeight;
      },
      "the screen over the whole X screen"));
  type("space");
  expectEndsWithStatusZero();
}

}  // namespace
}  // namespace ruitvlk::window_test
