/*
 * Keeps a ring of recent grids, packed two cells to a byte, and judges from it how a run ended.
 * The last grid is compared with the one before it to count changes, then with ever older ones to
 * find the shortest period. The caller must add the earlier grids in sweep order and leave the
 * last one out, or it would match itself.
 */
#include "tools/atlas/end_class.h"

#include <bit>
#include <cstdint>

namespace ruitvlk::atlas {

std::string_view className(EndClass endClass) {
  switch (endClass) {
    case EndClass::DiesOut:
      return "dies";
    case EndClass::Rests:
      return "rests";
    case EndClass::Repeats:
      return "repeats";
    case EndClass::Active:
      break;
  }
  return "active";
}

RecentGrids::RecentGrids() : ring_(kPeriodSweeps) {}

RecentGrids::Cells RecentGrids::compact(const CellGrid& grid) {
  Cells cells{};
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    // An even cell takes the low half of its byte, an odd one the high half: cells 3 and 5 pack
    // into 0x53.
    cells[i / 2] |= static_cast<std::uint8_t>(grid.cells[i] << (4 * (i % 2)));
  }
  return cells;
}

CellGrid RecentGrids::expand(const Cells& cells) {
  CellGrid grid;
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    grid.cells[i] = static_cast<std::int16_t>(cell(cells, static_cast<int>(i)));
  }
  return grid;
}

void RecentGrids::add(const Cells& cells) {
  newest_ = (newest_ + 1) % kPeriodSweeps;
  ring_[newest_] = cells;
  if (count_ < kPeriodSweeps) {
    ++count_;
  }
}

void RecentGrids::addRepeats(int period, long grids) {
  // Past the window's length the store holds only repeated grids, the same again after every
  // further `period` of them.
  if (grids > kPeriodSweeps) {
    // With period 5, 1,000 grids become 64 + 936 % 5 = 65 adds, which leave the same window.
    grids = kPeriodSweeps + (grids - kPeriodSweeps) % period;
  }
  for (long added = 0; added < grids; ++added) {
    // ago(period) is at worst the slot that the add overwrites, with its own cells.
    add(Cells(ago(period)));
  }
}

const RecentGrids::Cells& RecentGrids::ago(int ago) const {
  // Valid for 1 to size(). Adding the ring's length keeps the index from going negative: with the
  // newest in slot 2, ago(4) is (2 - 3 + 64) % 64 = slot 63.
  return ring_[(newest_ - (ago - 1) + kPeriodSweeps) % kPeriodSweeps];
}

EndSummary summariseEnd(const CellGrid& last, const RecentGrids& before) {
  const RecentGrids::Cells cells = RecentGrids::compact(last);
  EndSummary summary;
  int live = 0;
  int changed = 0;
  std::uint32_t colours = 0;  // bit v: some live inner cell has colour v
  // Without an earlier grid the last is compared with itself, so no cell counts as changed.
  const CellGrid previous = before.size() > 0 ? RecentGrids::expand(before.ago(1)) : last;
  for (int y = 1; y < kLastIndex; ++y) {
    for (int i = CellGrid::index(1, y); i < CellGrid::index(kLastIndex, y); ++i) {
      const int value = last.cells[i];
      live += value != 0;
      colours |= 1U << value;
      changed += value != previous.cells[i];
    }
  }
  summary.liveCells = live;
  summary.changedCells = changed;
  // Bit 0 stands for dead cells and is masked out.
  summary.colours = std::popcount(colours & ~1U);
  for (int p = 1; p <= before.size(); ++p) {
    if (before.ago(p) == cells) {
      summary.period = p;
      break;
    }
  }
  // Tested first, since a dead grid that stays dead also has period 1.
  if (live == 0) {
    summary.endClass = EndClass::DiesOut;
  } else if (summary.period == 1) {
    summary.endClass = EndClass::Rests;
  } else if (summary.period > 1) {
    summary.endClass = EndClass::Repeats;
  }
  return summary;
}

}  // namespace ruitvlk::atlas
