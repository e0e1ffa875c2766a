#include "window/window_title.h"

namespace ruitvlk {

std::string windowTitle(const TitleState& state) {
  std::string title = "Ruitvlakker";
  const auto add = [&title](const std::string& part) { title += " - " + part; };
  if (state.paused) {
    add("paused (any key goes on)");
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
