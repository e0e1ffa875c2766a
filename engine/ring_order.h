// The order in which the inner cells are visited: ring 50 (the centre block) out to ring 1,
// each ring in four straight runs. The sweep and the grid drawing both walk this one
// description, so the two can never disagree.
#pragma once

#include <array>

#include "engine/automaton_state.h"

namespace ruitvlk {

inline constexpr int kInnermostRing = 50;
inline constexpr int kOutermostInnerRing = 1;

// A straight run of cells: `length` cells starting at (x, y), each step adding (dx, dy).
struct RingRun {
  int x;
  int y;
  int dx;
  int dy;
  int length;
};

// Ring r's four runs: bottom row rightward with both corners, right column upward without
// corners, top row leftward with both corners, left column downward without corners.
constexpr std::array<RingRun, 4> ringRuns(int r) {
  const int far = kLastIndex - r;
  return {{
      {r, r, 1, 0, far - r + 1},
      {far, r + 1, 0, 1, far - r - 1},
      {far, far, -1, 0, far - r + 1},
      {r, far - 1, 0, -1, far - r - 1},
  }};
}

}  // namespace ruitvlk
