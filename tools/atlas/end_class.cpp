#include "tools/atlas/end_class.h"

#include <bitset>

namespace ruitvlk::atlas {
namespace {

bool isInner(int index) {
  const int x = index % kGridSize;
  const int y = index / kGridSize;
  return x > 0 && x < kLastIndex && y > 0 && y < kLastIndex;
}

}  // namespace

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

RecentGrids::RecentGrids() : ring_(kPeriodWindow) {}

RecentGrids::Cells RecentGrids::compact(const CellGrid& grid) {
  Cells cells;
  // Cell values are 0..11, so a byte holds each exactly.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i] = static_cast<std::uint8_t>(grid.cells[i]);
  }
  return cells;
}

void RecentGrids::add(const CellGrid& grid) {
  newest_ = (newest_ + 1) % kPeriodWindow;
  ring_[newest_] = compact(grid);
  if (count_ < kPeriodWindow) {
    ++count_;
  }
}

const RecentGrids::Cells& RecentGrids::ago(int ago) const {
  return ring_[(newest_ - (ago - 1) + kPeriodWindow) % kPeriodWindow];
}

EndSummary summariseEnd(const CellGrid& last, const RecentGrids& before) {
  const RecentGrids::Cells cells = RecentGrids::compact(last);
  EndSummary summary;
  int live = 0;
  int changed = 0;
  std::bitset<16> colours;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!isInner(static_cast<int>(i))) {
      continue;
    }
    if (cells[i] != 0) {
      ++live;
      colours.set(cells[i] & 15);
    }
    if (before.size() > 0 && before.ago(1)[i] != cells[i]) {
      ++changed;
    }
  }
  summary.liveCells = live;
  summary.changedCells = changed;
  summary.colours = static_cast<int>(colours.count());
  for (int p = 1; p <= before.size(); ++p) {
    if (before.ago(p) == cells) {
      summary.period = p;
      break;
    }
  }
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
