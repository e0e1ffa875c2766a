// Holding, stepping while held, running one more pass and resuming leave the window's run as it
// was without them: the session it records has the program's keys and nothing of the holds,
// and the replay of that session, a run never held, shows the very screen the window shows.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/window/time_keys_window.h"

namespace ruitvlk::window_test {
namespace {

// The lines of `recorded` that begin with `word`.
long linesOf(const std::string& recorded, const std::string& word) {
  std::istringstream lines(recorded);
  long count = 0;
  for (std::string line; std::getline(lines, line);) {
    count += line.rfind(word + " ", 0) == 0 ? 1 : 0;
  }
  return count;
}

TEST_P(TimeKeysWindow, HoldsLeaveTheSessionAndTheScreenAsWithoutThem) {
  const fs::path directory = freshDirectory(std::string("holds-unchanged-") + GetParam().name);
  const fs::path session = directory / "session.txt";
  ASSERT_NO_FATAL_FAILURE(
      start(GetParam(), Streams::Pipes,
            {"--record", session.string(), "--capture-dir", directory.string()}));
  type("e");
  std::this_thread::sleep_for(150ms);
  // Held, stepped back and to the live end again, resumed.
  type("F5");
  const std::optional<Held> first = waitForHeld([](const Held& h) { return h.pass == h.of; });
  ASSERT_TRUE(first);
  type("Left");
  type("Prior");
  ASSERT_TRUE(waitForHeld([&](const Held& h) { return h.pass == std::max(1L, first->of - 101); }));
  type("End");
  ASSERT_TRUE(waitForHeld([&](const Held& h) { return h.pass == first->of; }));
  type("F5");
  type("3");
  std::this_thread::sleep_for(150ms);
  // Held again, one more pass run while held, resumed.
  type("F5");
  const std::optional<Held> second = waitForHeld([](const Held& h) { return h.pass == h.of; });
  ASSERT_TRUE(second);
  type("Right");
  ASSERT_TRUE(waitForHeld([&](const Held& h) { return h.of == second->of + 1; }));
  type("F5");
  const std::optional<IndexedImage> pausedShot = typePauseAndEnd({"period", "7"}, directory, 1);
  ASSERT_TRUE(pausedShot);

  // e, 3, ., 7, p and the space that ends the run; the space that ended the pause; no hold.
  const std::string recorded = readFile(session);
  EXPECT_EQ(linesOf(recorded, "key"), 6) << recorded;
  EXPECT_EQ(linesOf(recorded, "wait"), 1) << recorded;
  const std::optional<long> pausePass = lastPassOf(recorded, "wait", "space");
  ASSERT_TRUE(pausePass) << recorded;
  const std::optional<IndexedImage> replayed =
      replayedScreen(session, *pausePass, directory / "paused.png");
  ASSERT_TRUE(replayed);
  EXPECT_TRUE(pausedShot->pixels == replayed->pixels)
      << "the held run is not the replay of its session\n"
      << recorded;
}

INSTANTIATE_TEST_SUITE_P(WindowPrograms, TimeKeysWindow,
                         ::testing::Values(kFirstBuild, kSecondBuild),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace ruitvlk::window_test
