// One display pass as the program runs it: the control panel, the grid, the finished pass
// handed to the display, then one key poll and its command. It remembers what the screen
// shows, so that each pass writes only the panel texts and paints only the boxes that
// changed; the screen is the same as if it wrote and painted everything.
#pragma once

#include "console/console.h"
#include "engine/automaton_state.h"
#include "program/control_panel.h"
#include "program/cycle_observer.h"
#include "program/grid_drawing.h"
#include "program/grid_on_screen.h"

namespace ruitvlk {

// The end of every display pass, drawn or not: the pass is counted and the observer told, and
// one key poll carries out its command.
class KeyPass {
 public:
  // `passesBefore` passes have run before the first one this counts.
  KeyPass(Console& console, CycleObserver& observer, long passesBefore = 0)
      : console_(console), observer_(observer), passes_(passesBefore) {}

  // Returns true when the key command restarts the cycle.
  bool run(Automaton& state);

 private:
  Console& console_;
  CycleObserver& observer_;
  long passes_ = 0;
};

class DisplayPass {
 public:
  // The console's screen must have the grid window that `layout` was made from, and nothing
  // but display passes may draw on it from then on, clears apart.
  DisplayPass(Console& console, const GridLayout& layout, CycleObserver& observer,
              long passesBefore = 0);

  // Returns true when the pass's key command restarts the cycle.
  bool run(Automaton& state);

 private:
  Console& console_;
  PanelOnScreen panel_;
  GridOnScreen grid_;
  KeyPass keys_;
};

}  // namespace ruitvlk
