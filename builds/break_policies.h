// How each build acts on the break request: the first stops at once wherever it is and says
// so; the second looks only at panel texts and key takes and ends silently.
#pragma once

#include "console/break_request.h"

namespace ruitvlk {

inline constexpr BreakPolicy kFirstBuildBreakPolicy{true, true};
inline constexpr BreakPolicy kSecondBuildBreakPolicy{false, false};

}  // namespace ruitvlk
