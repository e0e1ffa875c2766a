// What every benchmark starts from: a console over the headless backend with the first
// build's break policy and the grid window set, and a grid that has run for a while.
#pragma once

#include <memory>

#include "console/console.h"
#include "engine/automaton_state.h"
#include "program/grid_drawing.h"
#include "runs/headless_console.h"

namespace ruitvlk::bench {

// The program's start-up, minus the clock: graphics mode, grid window, start values.
class BenchConsole {
 public:
  BenchConsole();
  Console& console() { return headless_->console(); }
  const GridLayout& layout() const { return layout_; }

 private:
  std::unique_ptr<HeadlessConsole> headless_;
  GridLayout layout_;
};

// The start table, `geval`, the grid seeded at startvul 0.3 and then swept a few hundred
// times, so that it holds the patterns the program really shows.
Automaton realisticAutomaton(char geval);

}  // namespace ruitvlk::bench
