// How a rule's run ends: it dies out, comes to rest, repeats a cycle of grids, or stays
// active; worked out from the last grid and the grids of the sweeps before it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/automaton_state.h"

namespace ruitvlk::atlas {

// How far back a repeated grid is looked for.
inline constexpr int kPeriodSweeps = 64;

enum class EndClass {
  DiesOut,  // only the border is live
  Rests,    // the last sweep changed nothing
  Repeats,  // the last grid was seen again within the window, after `period` sweeps
  Active,   // none of these
};

// The class as a short word for files and pages: "dies", "rests", "repeats", "active".
std::string_view className(EndClass endClass);

// The grids of the latest sweeps, four bits per cell (cell values are 0..11), the oldest
// forgotten beyond the window. Its memory is taken once, so that one keeper serves rule after
// rule.
class RecentGrids {
 public:
  using Cells = std::array<std::uint8_t, (kGridSize * kGridSize + 1) / 2>;

  RecentGrids();
  void clear() { count_ = 0; }
  void add(const CellGrid& grid) { add(compact(grid)); }
  void add(const Cells& cells);
  // Adds `grids` more grids, each equal to the one added `period` adds before it, where
  // period <= size(); the store is then as if each had been added.
  void addRepeats(int period, long grids);
  int size() const { return count_; }
  // The grid added `ago` adds before the newest one's successor: ago(1) is the newest.
  const Cells& ago(int ago) const;

  static Cells compact(const CellGrid& grid);
  static CellGrid expand(const Cells& cells);
  // Cell number i (y * 102 + x) of compacted cells.
  static int cell(const Cells& cells, int i) { return (cells[i / 2] >> (4 * (i % 2))) & 15; }

 private:
  std::vector<Cells> ring_;
  int newest_ = -1;
  int count_ = 0;
};

struct EndSummary {
  EndClass endClass = EndClass::Active;
  // The fewest sweeps back at which the last grid was seen before, within the window; 0 when
  // it was not.
  int period = 0;
  int changedCells = 0;  // inner cells that the last sweep changed, of 10,000
  int liveCells = 0;     // inner cells live at the end, of 10,000
  int colours = 0;       // distinct colours among the live inner cells
};

// `before` holds the grids of the sweeps before the last, newest first through ago(); only
// those that the rule's own sweeps led to may be in it.
EndSummary summariseEnd(const CellGrid& last, const RecentGrids& before);

}  // namespace ruitvlk::atlas
