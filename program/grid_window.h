// The grid window: the world corners through which the grid is drawn, and the pixels that
// its inner cells then cover. Everything that needs either takes it from here.
#pragma once

#include "console/screen.h"

namespace ruitvlk {

// The grid window's corners, each held in single precision.
inline constexpr float kGridWindowLeft = -26.667f;
inline constexpr float kGridWindowTop = 105.0f;
inline constexpr float kGridWindowRight = 106.67f;
inline constexpr float kGridWindowBottom = 0.0f;

// Through that window, the pixels that the boxes of the inner cells cover, both ends included:
// the grid as the screen shows it (the border ring around it is never drawn). Rows count from
// the top, so the last row is that of y = 1.
inline constexpr PixelSpan kGridColumns{133, 612};
inline constexpr PixelSpan kGridRows{18, 474};

}  // namespace ruitvlk
