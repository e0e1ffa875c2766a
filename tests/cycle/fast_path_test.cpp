// The program cycle, which visits only the cells that may change and paints only what
// changed, against a plain re-enactment beside it: after every sweep the grid of the plain
// sweep, after every pass the screen of the whole panel and the box-by-box fill, through
// random key commands, restarts and both builds.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "program/control_panel.h"
#include "program/grid_drawing.h"
#include "program/program_cycle.h"
#include "runs/headless_console.h"
#include "tests/reference/reference_drawing.h"
#include "tests/reference/reference_sweep.h"

namespace ruitvlk {
namespace {

// A console that shows nothing and takes no keys, for the plain screen, with the grid window.
struct PlainConsole {
  PlainConsole() {
    console.setGraphicsMode();
    setGridWindow(console);
  }
  HeadlessConsole headless;
  Console& console = headless.console();
};

class PlainReenactment final : public CycleObserver {
 public:
  PlainReenactment(const Console& program, const Automaton& state, ScriptedKeySource& keys,
                   unsigned seed, long lastPass)
      : program_(program), state_(state), keys_(keys), random_(seed), lastPass_(lastPass) {}

  void afterSweep(long sweeps) override {
    sweptSincePass_ = true;
    reference_.geval = state_.geval;
    reference_.table = state_.table;
    reference::referenceSweep(reference_);
    ASSERT_EQ(state_.grid, reference_.grid) << "sweep " << sweeps;
  }

  void beforeKeyPoll(long pass) override {
    if (!sweptSincePass_) {
      // A pass without a sweep before it follows a reseed, which cleared the screen.
      plain_.console.clearScreen();
      reference_ = state_;
    }
    sweptSincePass_ = false;
    drawPanel(plain_.console, state_);
    reference::referenceDrawGrid(plain_.console.screen(), state_.grid, [](int) {});
    const Screen& fast = program_.screen();
    const Screen& plain = plain_.console.screen();
    ASSERT_TRUE(fast.framebuffer() == plain.framebuffer()) << "pass " << pass;
    ASSERT_EQ(fast.cursorRow(), plain.cursorRow());
    ASSERT_EQ(fast.cursorColumn(), plain.cursorColumn());
    ASSERT_EQ(fast.textColour(), plain.textColour());
    // Keys in every other stretch of 40 passes; in between the grid may come to rest.
    if (pass / 40 % 2 == 0) {
      typeSomething();
    }
  }

  void afterPass(long pass) override {
    if (pass >= lastPass_) {
      throw ProgramEnd{EndReason::Script};
    }
  }

 private:
  // Now and then a command key: a geval letter, a digit, a fill step or a new fill fraction.
  void typeSomething() {
    static constexpr std::string_view kKeys = "azertyui012345678+-.Q";
    if (std::bernoulli_distribution(0.2)(random_)) {
      const auto key = std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(random_);
      keys_.type(keyEvent(std::string(1, kKeys[key])));
    }
  }

  const Console& program_;
  const Automaton& state_;
  ScriptedKeySource& keys_;
  std::mt19937 random_;
  long lastPass_;
  bool sweptSincePass_ = false;
  Automaton reference_;
  PlainConsole plain_;
};

void runBesideThePlainReenactment(int build, unsigned seed) {
  HeadlessConsole headless({build, fixedTimeOfDay(9LL * 3600 * 1000 * 1000, 123456u)});
  Console& console = headless.console();
  ScriptedKeySource& keys = headless.keys();
  Automaton state;
  const auto observer = std::make_unique<PlainReenactment>(console, state, keys, seed, 400);
  try {
    runProgram(console, state, *observer);
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Script);
  }
}

TEST(FastPath, FirstBuildMatchesThePlainReenactmentAfterEverySweepAndPass) {
  runBesideThePlainReenactment(1, 17);
}

TEST(FastPath, SecondBuildMatchesThePlainReenactmentAfterEverySweepAndPass) {
  runBesideThePlainReenactment(2, 29);
}

}  // namespace
}  // namespace ruitvlk
