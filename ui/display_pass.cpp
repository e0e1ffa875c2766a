/*
 * Runs one display pass: panel, grid, then the key poll, with the observer called on either side
 * of the poll. The pass is numbered only after the grid is complete, so a drawing broken off
 * midway does not count.
 */
#include "ui/display_pass.h"

#include "ui/key_commands.h"

namespace ruitvlk {

DisplayPass::DisplayPass(Console& console, const GridLayout& layout, CycleObserver& observer)
    : console_(console),
      observer_(observer),
      panel_(console.screen()),
      grid_(console.screen(), layout) {}

bool DisplayPass::run(AutomatonState& state) {
  drawPanel(console_, state, panel_);
  grid_.draw(console_, state.grid,
             [check = console_.stepCheck()](int, auto&& restore) { check(restore); });
  console_.passComplete();
  const long pass = ++passes_;
  observer_.beforeKeyPoll(pass);
  const bool restart = handleKey(console_, state);
  observer_.afterPass(pass);
  return restart;
}

}  // namespace ruitvlk
