// The control panel: title, the current settings and the keys that change them, written
// over the left edge of the screen from row 1 at the start of every display pass.
#pragma once

#include <string_view>

#include "console/console.h"
#include "engine/automaton_state.h"

namespace ruitvlk {

// The case line shown for a case letter: 13 characters, so any one covers any other.
std::string_view caseLine(char geval);

// Writes the whole panel. Leaves the cursor at row 28, column 1 and the text colour 2.
void drawPanel(Console& console, const AutomatonState& state);

}  // namespace ruitvlk
