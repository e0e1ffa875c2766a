// The page's hold on the program's thread: a pace that spaces the passes, and a hold while the
// page is hidden.
#include "web/page_pace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ruitvlk {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(PagePace, SpacesThePassesAndTakesANewPaceAtOnce) {
  PagePace pace;
  pace.setRate(50);
  const auto start = steady_clock::now();
  for (int i = 0; i < 11; ++i) {
    pace.awaitTurn();
  }
  // Ten turns of 20 ms after the first, which does not wait.
  EXPECT_GE(steady_clock::now() - start, milliseconds(195));

  pace.setRate(1);
  pace.awaitTurn();
  std::atomic<bool> passed{false};
  std::thread program([&] {
    pace.awaitTurn();
    passed = true;
  });
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_FALSE(passed) << "a pass came before its turn at one a second";
  pace.setRate(0);
  program.join();
  EXPECT_TRUE(passed);
}

TEST(PagePace, AHoldStopsThePassesUntilItEnds) {
  PagePace pace;
  pace.setHeld(true);
  std::atomic<int> passes{0};
  std::thread program([&] {
    for (int i = 0; i < 3; ++i) {
      pace.awaitTurn();
      ++passes;
    }
  });
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(passes, 0);
  pace.setHeld(false);
  program.join();
  EXPECT_EQ(passes, 3);
}

}  // namespace
}  // namespace ruitvlk
