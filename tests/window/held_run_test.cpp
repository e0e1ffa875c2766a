// The hold over a headless run, its time keys scripted: holding, stepping and running one
// more pass leave the run as it is without them, the passes shown while held are the straight
// runs', and a branch hands out the held pass's point.
#include "runs/held_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "runs/replay_run.h"
#include "tests/support/replay_fixture.h"

namespace ruitvlk {
namespace {

using replay::ReplayResult;
using replay::ResumePoint;

// Time keys pressed while the run goes on, at the key poll of a pass, and those that a hold
// waits for, in turn.
class ScriptedTimeKeys final : public TimeKeyInput {
 public:
  std::map<long, std::deque<TimeKey>> atPass;
  std::deque<TimeKey> whileHeld;
  long pass = 0;

  std::optional<TimeKey> takeTimeKey() override { return pop(atPass[pass]); }
  std::optional<TimeKey> waitTimeKey() override { return pop(whileHeld); }
  long goToPass() override { return goTo.empty() ? 0 : take(goTo); }
  std::deque<long> goTo;  // where each GoTo goes, in turn

 private:
  static std::optional<TimeKey> pop(std::deque<TimeKey>& keys) {
    if (keys.empty()) {
      return std::nullopt;
    }
    return take(keys);
  }
  template <typename T>
  static T take(std::deque<T>& values) {
    const T value = values.front();
    values.pop_front();
    return value;
  }
};

class ShownScreens final : public DisplayBackend {
 public:
  void showNow(const Framebuffer& framebuffer) override { shown.push_back(framebuffer); }
  std::vector<Framebuffer> shown;
};

// Runs the session headless with the hold at every key poll, as the window's observer has it.
struct HeldHeadlessRun {
  explicit HeldHeadlessRun(replay::ReplayOptions session) : options(std::move(session)) {}

  replay::ReplayOptions options;
  ScriptedTimeKeys keys;
  ShownScreens display;
  std::vector<std::string> titles;
  replay::SessionTimeline timeline{options};
  HeldRun held{
      {timeline, keys, display, [this](const std::string& title) { titles.push_back(title); },
       [](std::optional<int>) {}},
      Pace(std::nullopt)};

  ReplayResult run() {
    const Framebuffer* screen = nullptr;
    struct Taker final : replay::ResumePointTaker {
      HeldHeadlessRun& run;
      const Framebuffer*& screen;
      Taker(HeldHeadlessRun& r, const Framebuffer*& s) : run(r), screen(s) {}
      bool wants(long pass) override {
        run.keys.pass = pass;
        return true;
      }
      void take(const ResumePoint& point) override {
        run.held.keyPoll(point.at.pass, *screen, [&point] { return point; });
      }
    } taker(*this, screen);
    replay::RunExtras extras;
    extras.watcher = [&screen](long, const Automaton&, const Framebuffer& shown) {
      screen = &shown;
    };
    extras.taker = &taker;
    return replay::runReplay(options, extras);
  }
};

ReplayResult straight(replay::ReplayOptions options, long passes) {
  options.passes = passes;
  return replay::runReplay(options);
}

TEST(HeldRun, HoldsStepsAndOneMorePassLeaveTheRunAsItIs) {
  const replay::ReplayOptions options =
      testing::headlessOptions("3:e 9:. 14:2 16:+ 24:u", 40, 2, "10:20:30.40");
  HeldHeadlessRun held(options);
  held.keys.atPass[20] = {TimeKey::Hold};
  held.keys.atPass[30] = {TimeKey::Back};  // a step back holds too
  held.keys.whileHeld = {TimeKey::Back,    TimeKey::Back, TimeKey::Forward, TimeKey::LiveEnd,
                         TimeKey::Forward,                  // one more pass: held again at pass 21
                         TimeKey::Hold,                     // at 21: resumed
                         TimeKey::First,   TimeKey::Hold};  // at 30: first pass, resumed
  const ReplayResult result = held.run();
  const ReplayResult expected = straight(options, 40);
  EXPECT_EQ(result.state.grid, expected.state.grid);
  EXPECT_TRUE(result.screen == expected.screen);
  EXPECT_EQ(result.passes, 40);
  EXPECT_TRUE(held.keys.whileHeld.empty());

  // Shown while held: the held 20, then 19, 18, 19, the live 20; the held 21; at 30 the held
  // pass, the step back's 29, then the first pass, then the live screen again on resuming.
  const long passes[] = {20, 19, 18, 19, 20, 21, 30, 29, 1, 30};
  ASSERT_EQ(held.display.shown.size(), std::size(passes));
  for (std::size_t i = 0; i < std::size(passes); ++i) {
    EXPECT_TRUE(held.display.shown[i] == straight(options, passes[i]).screen)
        << "shown " << i << ", pass " << passes[i];
  }
  EXPECT_NE(std::find(held.titles.begin(), held.titles.end(), "held at pass 21 of 21 - flat out"),
            held.titles.end());
  EXPECT_EQ(held.titles.back(), "");
}

TEST(HeldRun, ABranchHandsOutTheHeldPassAndForgetsWhatCameAfter) {
  const replay::ReplayOptions options = testing::headlessOptions("3:e 9:. 14:2 26:z", 40);
  HeldHeadlessRun held(options);
  held.keys.atPass[30] = {TimeKey::Hold};
  held.keys.whileHeld = {TimeKey::BigBack, TimeKey::Forward, TimeKey::Forward, TimeKey::Branch};
  try {
    held.run();
    FAIL() << "no branch";
  } catch (const BranchRequest& branch) {
    // The run goes on from there, no longer held.
    EXPECT_FALSE(held.held.heldPass());
    EXPECT_EQ(held.titles.back(), "");
    EXPECT_EQ(branch.point.at.pass, 3);
    EXPECT_EQ(held.timeline.lastPass(), 3);
    // The key of pass 3 was not taken yet at its key poll; nothing after it is left.
    EXPECT_EQ(held.timeline.keys().size(), 0u);
    replay::RunExtras extras;
    extras.from = &branch.point;
    replay::ReplayOptions on = options;
    on.passes = 40;
    EXPECT_EQ(replay::runReplay(on, extras).state.grid, straight(options, 40).state.grid);
  }
}

// The page's time line goes to any pass, held or not, and only within the session.
TEST(HeldRun, GoToShowsTheChosenPassWithinTheSession) {
  const replay::ReplayOptions options = testing::headlessOptions("3:e 9:. 14:2", 30);
  HeldHeadlessRun held(options);
  held.keys.atPass[25] = {TimeKey::GoTo};  // holds the run too
  held.keys.goTo = {7, 0, 99, 12};
  held.keys.whileHeld = {TimeKey::GoTo, TimeKey::GoTo, TimeKey::GoTo, TimeKey::Hold};
  const ReplayResult result = held.run();
  EXPECT_EQ(result.state.grid, straight(options, 30).state.grid);
  // The held 25, then 7, 1 (nothing before the first pass), 25 (the live end), 12, and the
  // live screen on resuming.
  const long passes[] = {25, 7, 1, 25, 12, 25};
  ASSERT_EQ(held.display.shown.size(), std::size(passes));
  for (std::size_t i = 0; i < std::size(passes); ++i) {
    EXPECT_TRUE(held.display.shown[i] == straight(options, passes[i]).screen)
        << "shown " << i << ", pass " << passes[i];
  }
}

}  // namespace
}  // namespace ruitvlk
