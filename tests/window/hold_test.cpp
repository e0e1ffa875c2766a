// The time keys in the real window, pressed as real keys: a held pass shows what the replay
// tool gives for it, a screenshot while held saves it, and a branch from there rewrites the
// recorded session into one that replays the branched run exactly; and --resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

#include "tests/window/time_keys_window.h"

namespace ruitvlk::window_test {
namespace {

TEST_P(TimeKeysWindow, AHeldPassIsTheReplaysAndABranchFromItReplaysExactly) {
  const fs::path directory = freshDirectory(std::string("time-keys-") + GetParam().name);
  const fs::path session = directory / "session.txt";
  ASSERT_NO_FATAL_FAILURE(
      start(GetParam(), Streams::Pipes,
            {"--record", session.string(), "--capture-dir", directory.string()}));
  for (const char* key : {"e", "3", "period", "7"}) {
    type(key);
    std::this_thread::sleep_for(150ms);
  }
  type("F5");
  const std::optional<Held> live = waitForHeld([](const Held& h) { return h.pass == h.of; });
  ASSERT_TRUE(live);
  // Back 1 + 1 + 100, forward 1. Each step stops at the first pass, so on a slow machine with
  // a short run the forward step leaves it at pass 2, not at the first.
  long back = live->of;
  for (const auto& [key, step] : {std::pair{"Left", -1L}, std::pair{"Left", -1L},
                                  std::pair{"Prior", -100L}, std::pair{"Right", 1L}}) {
    type(key);
    back = std::clamp(back + step, 1L, live->of);
  }
  const std::optional<Held> held = waitForHeld([&](const Held& h) { return h.pass == back; });
  ASSERT_TRUE(held);
  EXPECT_EQ(held->of, live->of) << "the run went on while held";
  const std::optional<IndexedImage> heldShot = screenshot(directory, 1);
  ASSERT_TRUE(heldShot);
  const std::optional<IndexedImage> replayed =
      replayedScreen(session, held->pass, directory / "held.png");
  ASSERT_TRUE(replayed);
  EXPECT_TRUE(heldShot->pixels == replayed->pixels)
      << "held pass " << held->pass << " is not the replay's\n"
      << readFile(session);

  // Continue from the held pass with new keys, then pause and take the screen.
  type("Insert");
  std::this_thread::sleep_for(300ms);
  const std::optional<IndexedImage> pausedShot = typePauseAndEnd({"z", "5"}, directory, 2);
  ASSERT_TRUE(pausedShot);

  const std::string recorded = readFile(session);
  // What came after the branch's pass before the hold is gone; what came before it stayed.
  std::istringstream lines(recorded);
  std::string line;
  bool newKeys = false;
  while (std::getline(lines, line)) {
    if (line.rfind("key ", 0) == 0) {
      const long pass = std::stol(line.substr(4));
      newKeys = newKeys || line.ends_with(":z");
      EXPECT_TRUE(newKeys || pass < held->pass) << line << "\n" << recorded;
      EXPECT_GE(pass, newKeys ? held->pass : 1) << line << "\n" << recorded;
    }
  }
  const std::optional<long> pausePass = lastPassOf(recorded, "wait", "space");
  ASSERT_TRUE(pausePass) << recorded;
  const std::optional<IndexedImage> replayedPause =
      replayedScreen(session, *pausePass, directory / "paused.png");
  ASSERT_TRUE(replayedPause);
  EXPECT_TRUE(pausedShot->pixels == replayedPause->pixels)
      << "the branched run is not the replay of its session\n"
      << recorded;
}

// A session recorded in the window, ended by the space bar, resumed: the run goes on from
// just before the space, and the file reads as one session that the replay plays to the end
// of the resumed run.
TEST_P(TimeKeysWindow, AResumedSessionGoesOnAsOneSession) {
  const fs::path directory = freshDirectory(std::string("resumed-") + GetParam().name);
  const fs::path session = directory / "session.txt";
  ASSERT_NO_FATAL_FAILURE(start(GetParam(), Streams::Pipes, {"--record", session.string()}));
  for (const char* key : {"e", "3", "period"}) {
    type(key);
    std::this_thread::sleep_for(150ms);
  }
  type("space");
  expectEndsWithStatusZero();
  const std::string first = readFile(session);
  const std::optional<long> firstEnd = lastPassOf(first, "end", "space");
  ASSERT_TRUE(firstEnd) << first;

  ASSERT_NO_FATAL_FAILURE(start(GetParam(), Streams::Pipes, {"--resume", session.string()}));
  type("z");
  std::this_thread::sleep_for(300ms);
  type("space");
  expectEndsWithStatusZero();
  const std::string resumed = readFile(session);
  // The first run's keys but its space, then the resumed run's.
  const std::string kept = first.substr(0, first.rfind("key "));
  EXPECT_EQ(resumed.rfind(kept, 0), 0u) << first << "\n---\n" << resumed;
  std::size_t ends = 0;
  for (std::size_t at = resumed.find("\nend "); at != std::string::npos;
       at = resumed.find("\nend ", at + 1)) {
    ++ends;
  }
  EXPECT_EQ(ends, 1u) << resumed;
  const std::optional<long> end = lastPassOf(resumed, "end", "space");
  const std::optional<long> z = lastPassOf(resumed, "key", "z");
  ASSERT_TRUE(end && z) << resumed;
  EXPECT_GE(*z, *firstEnd) << resumed;

  const fs::path state = directory / "state.json";
  const auto whole =
      runCommand({RUITVLK_REPLAY, "--session", session.string(), "--state", state.string()},
                 currentEnvironment(), kExitTimeout);
  ASSERT_TRUE(whole && whole->status == 0) << (whole ? whole->errors : "");
  const std::string json = readFile(state);
  EXPECT_NE(json.find("\"geval\": \"z\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"passes\": " + std::to_string(*end) + ","), std::string::npos) << json;
}

// What --resume refuses, with one line and status 2, before any window opens, leaving the
// file as it was.
TEST_P(TimeKeysWindow, ResumeRefusesSessionsItCannotGoOnWith) {
  const fs::path directory = freshDirectory(std::string("resume-refused-") + GetParam().name);
  const bool first = std::string(GetParam().name) == "ruitvlk";
  const std::string start = "ruitvlk-session 1\nbuild " + std::string(first ? "2" : "1") +
                            (first ? "\nticks 1000\n" : "\nclock 12:00:00.00\n") +
                            "terminal no\nkey 3:e\nend 5 space\n";
  const std::string own = "ruitvlk-session 1\nbuild " + std::string(first ? "1" : "2") +
                          (first ? "\nclock 12:00:00.00\n" : "\nticks 1000\n") + "terminal no\n";
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } kCases[] = {
      {"other-build.txt", start, "is a session of"},
      {"malformed.txt", own + "key 3:banana\n", "line 5"},
      {"cut-off-line.txt", own + "key 3:e", "cut off"},
      {"no-pass.txt", own, "ends before its first display pass"},
  };
  for (const auto& c : kCases) {
    const fs::path file = directory / c.name;
    std::ofstream(file) << c.text;
    const auto run = runCommand({GetParam().path, "--resume", file.string()},
                                forProgram(currentEnvironment()), kExitTimeout);
    ASSERT_TRUE(run) << c.name;
    EXPECT_EQ(run->status, 2) << c.name;
    EXPECT_NE(run->errors.find(c.says), std::string::npos) << c.name << ": " << run->errors;
    EXPECT_EQ(std::count(run->errors.begin(), run->errors.end(), '\n'), 1) << run->errors;
    EXPECT_EQ(readFile(file), c.text) << c.name;
  }
  const auto missing = runCommand({GetParam().path, "--resume", (directory / "none").string()},
                                  forProgram(currentEnvironment()), kExitTimeout);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 2) << missing->errors;
}

INSTANTIATE_TEST_SUITE_P(WindowPrograms, TimeKeysWindow,
                         ::testing::Values(kFirstBuild, kSecondBuild),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace ruitvlk::window_test
