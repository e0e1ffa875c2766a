// What every benchmark starts from: a console over the headless backend with the first
// build's break policy and the grid window set, and a grid that has run for a while.
#pragma once

#include <memory>

#include "builds/first_build_random.h"
#include "console/console.h"
#include "console/headless_backend.h"
#include "engine/automaton_state.h"
#include "program/grid_drawing.h"

namespace ruitvlk::bench {

// The program's start-up, minus the clock: graphics mode, grid window, start values.
class BenchConsole {
 public:
  BenchConsole();
  Console& console() { return *console_; }
  const GridLayout& layout() const { return layout_; }

 private:
  HeadlessDisplay display_;
  ScriptedKeySource keys_;
  FirstBuildRandom random_;
  BreakRequest breakRequest_;
  std::unique_ptr<Console> console_;
  GridLayout layout_;
};

// The start table, `geval`, the grid seeded at startvul 0.3 and then swept a few hundred
// times, so that it holds the patterns the program really shows.
AutomatonState realisticState(char geval);

}  // namespace ruitvlk::bench
