#include "window/window_title.h"

namespace ruitvlk {

std::string windowTitle(const TitleState& state) {
  std::string title = "Ruitvlakker";
  const auto add = [&title](const std::string& part) { title += " - " + part; };
  if (state.paused) {
    // Words that fit both waits: after the break prompt's key the program ends, not goes on.
    add("paused (waits for a key)");
  }
  if (!state.timeDetail.empty()) {
    add(state.timeDetail);
  }
  if (!state.screenshotPath.empty()) {
    add("screenshot saved to " + state.screenshotPath);
  }
  return title;
}

}  // namespace ruitvlk
