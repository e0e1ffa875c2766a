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

RecentGrids::RecentGrids() : ring_(kPeriodSweeps) {}

RecentGrids::Cells RecentGrids::compact(const CellGrid& grid) {
  Cells cells{};
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    cells[i / 2] |= static_cast<std::uint8_t>(grid.cells[i] << (4 * (i % 2)));
  }
  return cells;
}

void RecentGrids::add(const CellGrid& grid) {
  newest_ = (newest_ + 1) % kPeriodSweeps;
  ring_[newest_] = compact(grid);
  if (count_ < kPeriodSweeps) {
    ++count_;
  }
}

const RecentGrids::Cells& RecentGrids::ago(int ago) const {
  return ring_[(newest_ - (ago - 1) + kPeriodSweeps) % kPeriodSweeps];
}

EndSummary summariseEnd(const CellGrid& last, const RecentGrids& before) {
  const RecentGrids::Cells cells = RecentGrids::compact(last);
  EndSummary summary;
  int live = 0;
  int changed = 0;
  std::bitset<16> colours;
  for (int i = 0; i < kGridSize * kGridSize; ++i) {
    if (!isInner(i)) {
      continue;
    }
    const int value = RecentGrids::cell(cells, i);
    if (value != 0) {
      ++live;
      colours.set(value);
    }
    if (before.size() > 0 && RecentGrids::cell(before.ago(1), i) != value) {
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
