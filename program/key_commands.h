// The keyboard commands: what one key value does to the settings, as a pure step, and the
// display pass's last step that polls one key and carries its command out.
#pragma once

#include <string_view>

#include "console/console.h"
#include "engine/automaton_state.h"

namespace ruitvlk {

enum class KeyOutcome {
  None,            // the pass is over
  Restart,         // startvul changed: clear the screen and seed again
  DrawAndRestart,  // "." : startvul becomes a new random draw, then restart
  Pause,           // wait for a key to go down, then discard one key
  End,             // the space bar
};

// Compares the key as a whole string with the command keys, in their order, and applies the
// first that matches to the settings. Keys that match nothing change nothing.
KeyOutcome applyKeyCommand(Automaton& state, std::string_view key);

// Polls one key without waiting and carries out its command. Returns true when the cycle
// must restart at reseed; ends the program on the space bar.
bool handleKey(Console& console, Automaton& state);

}  // namespace ruitvlk
