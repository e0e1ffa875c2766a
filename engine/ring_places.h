// Every inner cell's place in the ring order (0 for cell (50, 50) up to 9,999 for cell (1, 2)),
// and the cell at each place: what lets the sweep and the drawing keep the cells they still have
// to visit as a set of places and visit them in order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/automaton_state.h"
#include "engine/ring_order.h"

namespace ruitvlk {

// The place given to the border cells, one past the last inner cell's: it stands for "no place"
// and lies beyond every place that is visited.
inline constexpr int kNoPlace = kInnerCellCount;

struct RingPlaces {
  // Grid index (CellGrid::index) of the cell at each place.
  std::array<std::uint16_t, kInnerCellCount> cellAt{};
  // Place of the cell at each grid index; kNoPlace for the border.
  std::array<std::uint16_t, kGridSize * kGridSize> placeOf{};
};

inline constexpr RingPlaces kRingPlaces = [] {
  RingPlaces places;
  places.placeOf.fill(kNoPlace);
  int place = 0;
  for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
    for (const RingRun& run : ringRuns(r)) {
      for (int i = 0; i < run.length; ++i, ++place) {
        const int cell = CellGrid::index(run.x + i * run.dx, run.y + i * run.dy);
        places.cellAt[place] = static_cast<std::uint16_t>(cell);
        places.placeOf[cell] = static_cast<std::uint16_t>(place);
      }
    }
  }
  return places;
}();

// A set of places with room for kNoPlace, which a caller may add freely for a border cell.
class PlaceSet {
 public:
  void add(int place) { words_[place >> 6] |= std::uint64_t{1} << (place & 63); }
  void remove(int place) { words_[place >> 6] &= ~(std::uint64_t{1} << (place & 63)); }
  void clear() { words_.fill(0); }

  // The first place at or after `from` that is in the set; kNoPlace or more when none is.
  int firstFrom(int from) const {
    int word = from >> 6;
    std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from & 63));
    while (bits == 0) {
      if (++word == kWords) {
        return kNoPlace;
      }
      bits = words_[word];
    }
    return word * 64 + std::countr_zero(bits);
  }

  // The number of inner places in the set.
  int count() const {
    int n = 0;
    for (const std::uint64_t word : words_) {
      n += std::popcount(word);
    }
    return n - static_cast<int>((words_[kNoPlace >> 6] >> (kNoPlace & 63)) & 1);
  }

 private:
  static constexpr int kWords = kNoPlace / 64 + 1;
  std::array<std::uint64_t, kWords> words_{};
};

}  // namespace ruitvlk
