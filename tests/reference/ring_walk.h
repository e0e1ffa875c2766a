// The ring order walked cell by cell, straight from the ring runs: what the plain sweep, the
// plain drawing and the order tests step through.
#pragma once

#include "engine/ring_order.h"

namespace ruitvlk::reference {

// Calls visit(x, y) for every inner cell, in ring order.
template <class Visit>
void forEachCellInRingOrder(Visit&& visit) {
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      for (int i = 0; i < run.length; ++i) {
        visit(run.x + i * run.dx, run.y + i * run.dy);
      }
    }
  }
}

}  // namespace ruitvlk::reference
