/*
 * Draws the panel and the grid, hands over the finished pass and only then polls a key, so a
 * setting changed by that key shows in the next pass at the earliest.
 */
#include "program/display_pass.h"

#include "program/key_commands.h"

namespace ruitvlk {

bool KeyPass::run(Automaton& state) {
  // Counted before the poll: after 4 earlier passes this is 5.
  const long pass = ++passes_;
  observer_.beforeKeyPoll(pass);
  const bool restart = handleKey(console_, state);
  observer_.afterPass(pass);
  return restart;
}

DisplayPass::DisplayPass(Console& console, const GridLayout& layout, CycleObserver& observer,
                         long passesBefore)
    : console_(console),
      panel_(console.screen()),
      grid_(console.screen(), layout),
      keys_(console, observer, passesBefore) {}

bool DisplayPass::run(Automaton& state) {
  drawPanel(console_, state, panel_);
  grid_.draw(console_, state.grid, console_.stepCheck());
  console_.passComplete();
  return keys_.run(state);
}

}  // namespace ruitvlk
