// What the sweep remembers from one generation to the next, so that it can leave alone the
// cells that cannot change. The rule reads only the liveness of a cell's eight neighbours, its
// position, geval and the table, never the cell's own value: a cell none of whose neighbours
// changed between live and dead since it was last computed gets the same value again.
#pragma once

#include "engine/automaton_state.h"
#include "engine/cell_rule.h"
#include "engine/live_grid.h"
#include "engine/ring_places.h"

namespace ruitvlk {

class SweepMemory {
 public:
  // Below this many cells to visit, visiting them one by one costs less than the full sweep;
  // a sweep that changes fewer cells than kFewChanges leaves about that many to visit.
  static constexpr int kFewCells = 2000;
  static constexpr int kFewChanges = kFewCells / 6;

  // The grid, geval and the table are exactly as the last sweep left them. Anything else
  // (a reseed, a key command, a first sweep) makes every cell count as changed.
  bool holds(const Automaton& state) const;
  bool fewToVisit() const { return few_; }

  // After a sweep that changed many cells the next ones will too: they run in full without
  // the cost of learning what they change, all but every kLearnEvery-th, which finds out
  // when the grid has calmed down.
  static constexpr int kLearnEvery = 8;
  bool learns() {
    if (few_ || unlearnedToGo_ == 0) {
      unlearnedToGo_ = kLearnEvery - 1;
      return true;
    }
    --unlearnedToGo_;
    return false;
  }

  // Around a full sweep: the liveness it starts from when the memory does not hold it, and
  // what it changed, which gives the cells the next sweep must visit.
  void learnStart(const Automaton& state);
  void learnEnd(const Automaton& state);

  // Visits the cells that may change, in ring order. beforeCell(from) runs before each, with
  // the place of the first cell not yet passed, and once after the last. The memory holds the
  // state.
  template <class BeforeCell>
  [[gnu::noinline]] void sweepCellsToVisit(Automaton& state, BeforeCell& beforeCell) {
    const RuleLookup rule(state.geval, state.table);
    int visited = 0;
    int from = 0;  // the first place not yet passed
    for (int place = toVisit_.firstFrom(0); place < kInnerCellCount;
         place = toVisit_.firstFrom(from)) {
      // One check for the cells left as they are since the last one visited and this one:
      // the grid is the full sweep's wherever in between a break is acted on.
      beforeCell(from);
      visit(state.grid, rule, place);
      ++visited;
      from = place + 1;
    }
    if (from < kInnerCellCount) {
      beforeCell(from);
    }
    // As many cells to visit next time, give or take: few while the last visit was few.
    few_ = visited < kFewCells;
  }

 private:
  // The rule applied to the cell at `place` from the liveness kept here, which is that of the
  // grid at every moment. A change of liveness puts the eight neighbours into the set: those
  // ahead are visited later in this sweep, those behind in the next.
  void visit(CellGrid& grid, const RuleLookup& rule, int place) {
    toVisit_.remove(place);
    const int i = kRingPlaces.cellAt[place];
    const std::uint8_t* l = live_.data() + i;
    const int b1 = l[-kGridSize - 1] + l[-kGridSize + 1] + l[kGridSize - 1] + l[kGridSize + 1];
    const int b2 = l[-kGridSize] + l[kGridSize] + l[-1] + l[1];
    const bool odd = ((i % kGridSize) & (i / kGridSize) & 1) != 0;
    const std::int16_t value = rule.newValue(odd, b1, b2);
    grid.cells[i] = value;
    left_.cells[i] = value;
    const std::uint8_t alive = value > 0 ? 1 : 0;
    if (alive != live_[i]) {
      live_[i] = alive;
      addNeighbours(i);
    }
  }
  void addNeighbours(int i);

  CellGrid left_;     // the grid as the last sweep left it
  LiveGrid live_{};   // its liveness
  PlaceSet toVisit_;  // cells with a neighbour whose liveness changed since they were computed
  char geval_ = 0;    // 0 until a first sweep: no memory yet
  StateTable table_{};
  bool few_ = false;
  int unlearnedToGo_ = 0;
};

}  // namespace ruitvlk
