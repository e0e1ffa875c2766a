#include "engine/sweep_memory.h"

#include <array>
#include <bit>
#include <cstring>

namespace ruitvlk {
namespace {

constexpr std::array<int, 8> kNeighbourOffsets{-kGridSize - 1, -kGridSize, -kGridSize + 1, -1, 1,
                                               kGridSize - 1,  kGridSize,  kGridSize + 1};

}  // namespace

bool SweepMemory::holds(const Automaton& state) const {
  return geval_ != 0 && state.geval == geval_ && state.table == table_ && state.grid == left_;
}

void SweepMemory::learnStart(const Automaton& state) {
  fillLiveGrid(live_, state.grid);
}

void SweepMemory::learnEnd(const Automaton& state) {
  LiveGrid now;
  fillLiveGrid(now, state.grid);
  // The cells after the last whole word are border cells, which a sweep never changes.
  constexpr int kWords = kGridSize * kGridSize / 8;
  // Byte i of word w is 1 where cell 8w + i changed between live and dead.
  auto changedCells = [this, &now](int w) {
    std::uint64_t before;
    std::uint64_t after;
    std::memcpy(&before, live_.data() + 8 * w, sizeof before);
    std::memcpy(&after, now.data() + 8 * w, sizeof after);
    return before ^ after;
  };
  // Liveness bytes are 0 or 1: their differences count the changed cells, eight at a time as
  // the top byte of a multiply that sums a word's bytes (at most 8, so no byte carries over).
  int changed = 0;
  for (int w = 0; w < kWords; ++w) {
    changed += static_cast<int>((changedCells(w) * 0x0101010101010101ull) >> 56);
  }
  few_ = changed < kFewChanges;
  if (few_) {
    // A cell whose neighbour changed during the sweep may have been computed before the
    // change: every neighbour of a changed cell is visited next time.
    toVisit_.clear();
    for (int w = 0; w < kWords; ++w) {
      for (std::uint64_t bits = changedCells(w); bits != 0; bits &= bits - 1) {
        addNeighbours(8 * w + std::countr_zero(bits) / 8);
      }
    }
  }
  live_ = now;
  left_ = state.grid;
  geval_ = state.geval;
  table_ = state.table;
}

void SweepMemory::addNeighbours(int i) {
  for (const int offset : kNeighbourOffsets) {
    toVisit_.add(kRingPlaces.placeOf[i + offset]);
  }
}

}  // namespace ruitvlk
