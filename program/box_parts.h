// Which pixels of each box stay showing once a whole grid has been drawn. Neighbouring boxes
// share their edge column or row, and whichever box comes later in ring order covers what
// they share: a box keeps its pixels but for the edges of the later boxes beside it and the
// corners of the later boxes diagonal to it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/automaton_state.h"
#include "engine/ring_places.h"

namespace ruitvlk {

// The parts of a box that later boxes cover, as bits: an edge when the box on that side is
// later; a corner when the diagonal box is later but neither of the two beside that corner is.
struct CoveredPart {
  static constexpr std::uint8_t kLeftEdge = 1;
  static constexpr std::uint8_t kRightEdge = 2;
  static constexpr std::uint8_t kTopEdge = 4;
  static constexpr std::uint8_t kBottomEdge = 8;
  static constexpr std::uint8_t kTopLeftCorner = 16;
  static constexpr std::uint8_t kTopRightCorner = 32;
  static constexpr std::uint8_t kBottomLeftCorner = 64;
  static constexpr std::uint8_t kBottomRightCorner = 128;
};

// The covered parts of the box at each place. The top of a box is its side of larger y.
inline constexpr std::array<std::uint8_t, kInnerCellCount> kCoveredParts = [] {
  std::array<std::uint8_t, kInnerCellCount> parts{};
  for (int place = 0; place < kInnerCellCount; ++place) {
    const int cell = kRingPlaces.cellAt[place];
    // Border cells are not drawn, so they cover nothing.
    auto later = [&](int dx, int dy) {
      const int other = kRingPlaces.placeOf[cell + dy * kGridSize + dx];
      return other != kNoPlace && other > place;
    };
    const bool left = later(-1, 0);
    const bool right = later(1, 0);
    const bool top = later(0, 1);
    const bool bottom = later(0, -1);
    using P = CoveredPart;
    parts[place] = static_cast<std::uint8_t>(
        (left ? P::kLeftEdge : 0) | (right ? P::kRightEdge : 0) | (top ? P::kTopEdge : 0) |
        (bottom ? P::kBottomEdge : 0) | (!left && !top && later(-1, 1) ? P::kTopLeftCorner : 0) |
        (!right && !top && later(1, 1) ? P::kTopRightCorner : 0) |
        (!left && !bottom && later(-1, -1) ? P::kBottomLeftCorner : 0) |
        (!right && !bottom && later(1, -1) ? P::kBottomRightCorner : 0));
  }
  return parts;
}();

}  // namespace ruitvlk
