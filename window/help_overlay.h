// The window's help: a box listing every key, drawn over a copy of the screen that the window
// shows, never into the program's framebuffer, so that neither the program nor a screenshot
// ever sees it. Pure, so that it is tested without a window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/framebuffer.h"

namespace ruitvlk {

struct HelpLine {
  std::string_view keys;    // "F11, Alt+Enter"; empty for a heading, whose text is `action`
  std::string_view action;  // "full screen on and off"
};

// The keys of the window programs: the program's own, the window's, and the time keys.
std::span<const HelpLine> windowHelpLines();

// Where the box goes and its colours, so that tests can look at it.
struct HelpBox {
  static constexpr int kColumns = 72;  // text columns inside the border
  static constexpr std::uint8_t kBackground = 1;
  static constexpr std::uint8_t kBorder = 15;
  static constexpr std::uint8_t kKeys = 14;
  static constexpr std::uint8_t kText = 15;
  static constexpr std::uint8_t kHeading = 11;
};

// Draws the box of `lines` centred over `screen`; what lies outside the box stays as it was.
// Lines beyond what the screen holds are left out.
void drawHelpOverlay(Framebuffer& screen, std::span<const HelpLine> lines);

}  // namespace ruitvlk
