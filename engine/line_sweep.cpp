/*
 * Gives each thread one reusable line buffer for its sweeps.
 */
#include "engine/line_sweep.h"

namespace ruitvlk {

line_runs::LiveLines& sweepLinesOfThisThread() {
  thread_local line_runs::LiveLines lines;
  return lines;
}

}  // namespace ruitvlk
