/*
 * Drives a Console against a headless display and a scripted key source, and checks how it takes
 * keys, waits, reacts to a break request and ends the program. Keys given with type() are there at
 * once, while those given with scheduleForWait() arrive only during a wait. Events pass from the
 * source into the console's bounded queue and from there to pollKey(). Ending the program is a
 * thrown ProgramEnd, which endOf() turns into a reason, so a test can still inspect the screen,
 * queue and call counts afterwards.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "builds/break_policies.h"
#include "builds/first_build_random.h"
#include "console/font.h"
#include "console/headless_backend.h"

namespace ruitvlk {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // A second call destroys the earlier console, so a reference from before it must not be used
  // again.
  Console& makeConsole(BreakPolicy policy = kFirstBuildBreakPolicy, bool redirected = true) {
    console_.emplace(ConsoleParts{display_, keys_, random_, breakRequest_, policy, redirected});
    return *console_;
  }

  // How the call ended the program, or nothing when it returned.
  template <class Call>
  std::optional<EndReason> endOf(Call&& call) {
    // Only ProgramEnd is caught; another exception goes on to the test framework and fails the
    // test.
    try {
      call();
    } catch (const ProgramEnd& end) {
      return end.reason;
    }
    return std::nullopt;
  }

  HeadlessDisplay display_;
  ScriptedKeySource keys_;
  FirstBuildRandom random_{[] { return std::int64_t{0}; }};
  BreakRequest breakRequest_;

 private:
  // Declared last so that it is destroyed first, while the display, keys and break request it was
  // built with still exist.
  std::optional<Console> console_;
};

// Every pixel of the text cells from `column` on, on `row`, shows `text` in `colour`.
::testing::AssertionResult showsText(const Screen& screen, int row, int column,
                                     std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(text[i]));
    // Rows and columns count from 1, pixels from 0: row 28, column 1 starts at pixel (0, 27 *
    // kGlyphHeight).
    const int left = (column - 1 + static_cast<int>(i)) * kGlyphWidth;
    const int top = (row - 1) * kGlyphHeight;
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // Bit 7 is the leftmost pixel. Where the glyph has no ink the cell must be colour 0, so
        // text has to paint over what lay under it.
        const int expected = (glyph[y] & (0x80 >> x)) != 0 ? colour : 0;
        const int actual = screen.framebuffer().at(left + x, top + y);
        if (actual != expected) {
          return ::testing::AssertionFailure()
                 << "'" << text[i] << "' at pixel (" << left + x << ", " << top + y << ") is "
                 << actual << ", expected " << expected;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ConsoleTest, PollKeyTakesTypedKeysOldestFirstUpToTheQueueBound) {
  Console& console = makeConsole();
  EXPECT_EQ(console.pollKey(), "");
  for (int i = 0; i < 16; ++i) {
    keys_.type(keyEvent(std::string(1, static_cast<char>('a' + i))));
  }
  keys_.type(modifierEvent());
  // The first call already moves all waiting events into the queue, which holds 15. Were they
  // fetched one at a time, the sixteenth key would still find room.
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(console.pollKey(), std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(console.pollKey(), "");  // the sixteenth key found the queue full
}

TEST_F(ConsoleTest, KeysQueuedBeforeTheWaitDoNotEndIt) {
  Console& console = makeConsole();
  keys_.type(keyEvent("a"));
  keys_.type(keyEvent("b"));
  keys_.scheduleForWait(keyEvent("c"));
  keys_.scheduleForWait(keyEvent("d"));
  console.waitKeyDown();
  EXPECT_EQ(display_.calls().showNow, 1);
  // The key that ended the wait stays queued behind the older ones; later ones wait.
  EXPECT_EQ(console.pollKey(), "a");
  EXPECT_EQ(console.pollKey(), "b");
  EXPECT_EQ(console.pollKey(), "c");
  EXPECT_EQ(console.pollKey(), "");
  // "d" is still scheduled: neither the ended wait nor the polling reached for it.
  EXPECT_FALSE(keys_.usedUp());
}

TEST_F(ConsoleTest, AWaitEndedByAModifierQueuesNothing) {
  Console& console = makeConsole();
  keys_.scheduleForWait(modifierEvent());
  keys_.scheduleForWait(keyEvent("x"));
  console.waitKeyDown();
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, ABreakEndsTheWaitAndIsActedOnAtTheNextKeyTake) {
  Console& console = makeConsole(kSecondBuildBreakPolicy);
  // A queued key is needed for the last check: pollKey() looks at the break request only when it
  // has a key to take.
  keys_.type(keyEvent("a"));
  keys_.scheduleForWait(breakEvent());
  console.waitKeyDown();
  EXPECT_TRUE(breakRequest_.pending());
  EXPECT_EQ(endOf([&] { console.pollKey(); }), EndReason::Break);
}

TEST_F(ConsoleTest, AUsedUpScriptEndsTheWait) {
  Console& console = makeConsole();
  // This key is older than the wait and cannot end it. With nothing scheduled, the wait would
  // never finish, so the console ends the program instead.
  keys_.type(keyEvent("a"));
  console.setGraphicsMode();
  EXPECT_EQ(endOf([&] { console.waitKeyDown(); }), EndReason::Script);
  EXPECT_FALSE(display_.inGraphicsMode());
}

TEST_F(ConsoleTest, AClosedWindowEndsLikeTheSpaceBar) {
  Console& console = makeConsole();
  keys_.type(keyEvent("a"));
  keys_.type(closeEvent());
  // The close event wins although "a" was typed first, because the events are read before a key is
  // handed out.
  EXPECT_EQ(endOf([&] { console.pollKey(); }), EndReason::Quit);
}

TEST_F(ConsoleTest, OnlyTakingAKeyLooksAtTheBreakRequest) {
  Console& console = makeConsole(kSecondBuildBreakPolicy);
  breakRequest_.set();
  // The queue is empty, so no key is taken and the request stays pending.
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_TRUE(breakRequest_.pending());
  keys_.type(keyEvent("a"));
  keys_.type(keyEvent("b"));
  EXPECT_EQ(endOf([&] { console.pollKey(); }), EndReason::Break);
  EXPECT_FALSE(breakRequest_.pending());
  // The key about to be taken and the one behind it are both discarded.
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, SecondBuildActsOnlyAtPanelTextAndKeyTakesAndWritesNothing) {
  // Not redirected, so it is the policy alone that keeps the prompt away.
  Console& console = makeConsole(kSecondBuildBreakPolicy, /*redirected=*/false);
  console.setGraphicsMode();
  console.writeText("ab", true);
  keys_.type(keyEvent("a"));
  // Bait: a console that prompted and waited would use this key up, and the last check would fail.
  keys_.scheduleForWait(keyEvent("x"));
  breakRequest_.set();

  // stepCheck() returns a callable, and the second pair of parentheses runs it. Under this policy
  // it must leave the request alone, just like the direct call below.
  console.stepCheck()();
  console.checkBreak(CheckPoint::Step);
  EXPECT_TRUE(breakRequest_.pending());

  // A copy, so that the picture from before the break can be compared with the one after it.
  const Framebuffer before = console.screen().framebuffer();
  EXPECT_EQ(endOf([&] { console.checkBreak(CheckPoint::PanelText); }), EndReason::Break);
  EXPECT_EQ(console.screen().framebuffer(), before);
  EXPECT_EQ(console.screen().cursorRow(), 2);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_EQ(display_.calls().pauseMoment, 0);
  EXPECT_FALSE(display_.inGraphicsMode());
  EXPECT_FALSE(breakRequest_.pending());
  EXPECT_EQ(console.pollKey(), "");  // the typed key was discarded
  EXPECT_FALSE(keys_.usedUp());      // and no key was awaited
}

TEST_F(ConsoleTest, WithoutARequestNoCheckPointDoesAnything) {
  Console& console = makeConsole();
  for (CheckPoint point : {CheckPoint::Step, CheckPoint::PanelText, CheckPoint::KeyTake}) {
    EXPECT_EQ(endOf([&] { console.checkBreak(point); }), std::nullopt);
  }
}

TEST_F(ConsoleTest, FirstBuildWritesBreakAtTheCursorAndEndsAtOnceWhenRedirected) {
  Console& console = makeConsole(kFirstBuildBreakPolicy, /*redirected=*/true);
  console.setGraphicsMode();
  // Paint under the text so that the repainted cells show even with blank glyphs.
  console.fillBox(0, 0, 639, 479, 5);
  console.setTextColour(12);
  console.moveCursor(28, 1);
  keys_.type(keyEvent("a"));
  keys_.scheduleForWait(keyEvent("x"));
  breakRequest_.set();

  EXPECT_EQ(endOf([&] { console.stepCheck()(); }), EndReason::Break);
  EXPECT_EQ(console.screen().cursorRow(), 28);
  // "*Break*" has seven characters, so the cursor moves from column 1 to column 8 and stays on the
  // same row.
  EXPECT_EQ(console.screen().cursorColumn(), 8);
  EXPECT_TRUE(showsText(console.screen(), 28, 1, "*Break*", 12));
  // The first pixel of column 8 still has the fill colour, so nothing was painted beyond the text.
  EXPECT_EQ(console.screen().framebuffer().at(7 * kGlyphWidth, 27 * kGlyphHeight), 5);
  EXPECT_EQ(display_.calls().pauseMoment, 0);
  EXPECT_FALSE(keys_.usedUp());
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, FirstBuildOnATerminalPromptsAndWaitsForOneKey) {
  Console& console = makeConsole(kFirstBuildBreakPolicy, /*redirected=*/false);
  console.setGraphicsMode();
  console.setTextColour(15);
  console.moveCursor(28, 1);
  keys_.type(keyEvent("a"));  // typed before the prompt: does not answer it
  keys_.scheduleForWait(modifierEvent());
  keys_.scheduleForWait(breakEvent());
  keys_.scheduleForWait(keyEvent("q"));  // the answer
  keys_.scheduleForWait(keyEvent("z"));
  breakRequest_.set();

  // The modifier and the second break are passed over and "q" answers the prompt. The prompt's own
  // line end leaves the cursor on row 30.
  EXPECT_EQ(endOf([&] { console.checkBreak(CheckPoint::KeyTake); }), EndReason::Break);
  EXPECT_TRUE(showsText(console.screen(), 28, 1, "*Break*", 15));
  EXPECT_TRUE(showsText(console.screen(), 29, 1, "Hit any key to return to system", 15));
  EXPECT_EQ(console.screen().cursorRow(), 30);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_EQ(display_.calls().pauseMoment, 1);
  EXPECT_FALSE(display_.inGraphicsMode());
  // "z" is still to come: the wait ended at "q", which was neither queued nor acted on.
  EXPECT_EQ(keys_.waitEvent()->value, "z");
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, ThePromptEndsWhenNoKeyCanCome) {
  Console& console = makeConsole(kFirstBuildBreakPolicy, /*redirected=*/false);
  keys_.scheduleForWait(modifierEvent());
  breakRequest_.set();
  // A script that runs out here still gives Break, unlike in waitKeyDown(), where it gives Script:
  // the reason for ending was settled before the prompt.
  EXPECT_EQ(endOf([&] { console.checkBreak(CheckPoint::PanelText); }), EndReason::Break);
  EXPECT_TRUE(keys_.usedUp());
}

TEST_F(ConsoleTest, EndProgramShowsTheLastScreenAndLeavesTheGraphicsMode) {
  Console& console = makeConsole();
  console.setGraphicsMode();
  EXPECT_TRUE(display_.inGraphicsMode());
  console.fillBox(0, 0, 10, 10, 3);
  const Framebuffer last = console.screen().framebuffer();
  EXPECT_EQ(endOf([&] { console.endProgram(EndReason::Quit); }), EndReason::Quit);
  EXPECT_FALSE(display_.inGraphicsMode());
  EXPECT_EQ(display_.calls().showNow, 1);
  EXPECT_EQ(display_.calls().leaveGraphicsMode, 1);
  EXPECT_EQ(console.screen().framebuffer(), last);
}

TEST_F(ConsoleTest, TheModeSwitchAndClearScreenClearPixelsAndCursor) {
  Console& console = makeConsole();
  // Filled and with the cursor moved away, so that a missing clear or cursor reset would show.
  console.fillBox(0, 0, 639, 479, 7);
  console.moveCursor(10, 10);
  console.setGraphicsMode();
  EXPECT_EQ(display_.calls().enterGraphicsMode, 1);
  EXPECT_EQ(console.screen().framebuffer(), Framebuffer{});
  EXPECT_EQ(console.screen().cursorRow(), 1);
  console.fillBox(0, 0, 639, 479, 7);
  console.moveCursor(10, 10);
  console.clearScreen();
  EXPECT_EQ(console.screen().framebuffer(), Framebuffer{});
  EXPECT_EQ(console.screen().cursorRow(), 1);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
}

}  // namespace
}  // namespace ruitvlk
