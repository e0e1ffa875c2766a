// The window's title: the program's name, then what state the window is in, so that a user
// sees at a glance that the program waits in its pause, that the run is held, at which pace it
// goes, and where the last screenshot went. Pure, so that it is tested without a window.
#pragma once

#include <string>

namespace ruitvlk {

struct TitleState {
  // The program waits for a key: its pause (p), or its break prompt.
  bool paused = false;
  // What the time keys add ("held at pass 5 of 9 - 10 passes a second"); empty for nothing.
  std::string timeDetail;
  // The path of a screenshot just saved, while its notice shows; empty for none.
  std::string screenshotPath;
};

// "Ruitvlakker", then each state that holds, joined by " - ".
std::string windowTitle(const TitleState& state);

}  // namespace ruitvlk
