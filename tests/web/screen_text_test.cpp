// The screen's text as the page mirrors it for screen readers, read back from real screens.
#include "web/screen_text.h"

#include <gtest/gtest.h>

#include "runs/replay_options.h"
#include "runs/replay_run.h"

namespace ruitvlk {
namespace {

// Takes the replay's own option strings and reads the text off the screen the run ends with.
// std::get throws when the options were not accepted, so a mistyped one fails the test.
std::string textAfter(const std::vector<std::string>& args) {
  const auto options = replay::parseReplayOptions(args);
  return screenText(replay::runReplay(std::get<replay::ReplayOptions>(options)).screen);
}

// The whole text is compared, so a stray line from the grid would fail it too.
TEST(ScreenText, ReadsThePanelLineByLineAndNothingOfTheGrid) {
  const std::string text = textAfter({"--clock", "12:00:00.00", "--passes", "3"});
  EXPECT_EQ(text,
            "||Ruitvlakker||\n(Controls)\n* geval :\na: b1 + b2\n(azertyui)\n* startvul % :\n"
            "0.55\n(.+-)\n* state # :\n0 Off\n1 Off\n2 On\n3 Off\n4 Off\n5 Off\n6 On\n7 Off\n"
            "8 Off\n(012345678)\n* Pause :(p)\n* End :(SPATIE)\n");
}

TEST(ScreenText, FollowsTheKeysAndShowsTheBreak) {
  const std::string text =
      textAfter({"--clock", "12:00:00.00", "--passes", "4", "--keys", "1:e 2:2 3:break"});
  // State 2 is On in the test above, so Off here comes from the key 2; the line breaks pin the
  // match to a whole line.
  EXPECT_NE(text.find("\n2 Off\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("a: b1 + b2"), std::string::npos) << text;
  EXPECT_NE(text.find("*Break*"), std::string::npos) << text;
}

}  // namespace
}  // namespace ruitvlk
