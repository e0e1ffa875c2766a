#include "tools/atlas/rule_series.h"

#include <algorithm>
#include <cmath>

namespace ruitvlk::atlas {

namespace {

struct GridTally {
  int live = 0;
  int changed = 0;
  std::uint64_t hash = 0;
};

// One pass over the cells: live and changed inner cells, and a hash of the whole grid that
// tells two grids apart with a chance of about 2^-64 of taking two for one (the class itself
// compares the grids cell by cell).
GridTally tally(const CellGrid& grid, const CellGrid& before) {
  GridTally result;
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
  for (int y = 0; y < kGridSize; ++y) {
    const std::int16_t* row = &grid.cells[y * kGridSize];
    const std::int16_t* old = &before.cells[y * kGridSize];
    std::uint64_t rowHash = 0;
    for (int x = 0; x < kGridSize; ++x) {
      rowHash = rowHash * 0x100000001B3ULL + static_cast<std::uint16_t>(row[x]);
    }
    hash = (hash ^ rowHash) * 0xFF51AFD7ED558CCDULL;
    if (y == 0 || y == kLastIndex) {
      continue;
    }
    int live = 0;
    int changed = 0;
    for (int x = 1; x < kLastIndex; ++x) {
      live += row[x] != 0;
      changed += row[x] != old[x];
    }
    result.live += live;
    result.changed += changed;
  }
  result.hash = hash ^ (hash >> 29);
  return result;
}

}  // namespace

void RuleSeries::start(long sweeps, SeriesSink sink) {
  sink_ = std::move(sink);
  sweeps_ = std::max(sweeps, 1L);
  grids_ = 0;
  pending_.clear();
  pending_.reserve(kChunk);
  pendingFirst_ = 1;
  lastDiffering_.fill(-1);
  lastLive_ = -1;
  liveSums_.fill(0);
  changedSums_.fill(0);
  pointSweeps_.fill(0);
}

void RuleSeries::add(const CellGrid& grid) {
  const long number = grids_++;
  const GridTally counts = tally(grid, number == 0 ? grid : previous_);
  previous_ = grid;
  if (counts.live > 0) {
    lastLive_ = number;
  }
  for (int lag = 1; lag <= kPeriodWindow && lag <= number; ++lag) {
    if (hashes_[(number - lag) % kPeriodWindow] != counts.hash) {
      lastDiffering_[lag] = number;
    }
  }
  hashes_[number % kPeriodWindow] = counts.hash;
  if (number == 0) {
    return;
  }
  const int point =
      static_cast<int>((number - 1) * std::min<long>(kCurvePoints, sweeps_) / sweeps_);
  if (point < kCurvePoints) {
    liveSums_[point] += counts.live;
    changedSums_[point] += counts.changed;
    ++pointSweeps_[point];
  }
  pending_.push_back(
      {static_cast<std::uint16_t>(counts.live), static_cast<std::uint16_t>(counts.changed)});
  if (static_cast<int>(pending_.size()) == kChunk) {
    flush();
  }
}

void RuleSeries::flush() {
  if (sink_ && !pending_.empty()) {
    sink_(pendingFirst_, pending_);
  }
  pendingFirst_ += static_cast<long>(pending_.size());
  pending_.clear();
}

RuleCurves RuleSeries::curves() const {
  RuleCurves curves;
  for (int point = 0; point < kCurvePoints && pointSweeps_[point] > 0; ++point) {
    const double scale = 255.0 / (double{kInnerCellCount} * pointSweeps_[point]);
    curves.live.push_back(static_cast<std::uint8_t>(std::lround(liveSums_[point] * scale)));
    curves.changed.push_back(static_cast<std::uint8_t>(std::lround(changedSums_[point] * scale)));
  }
  return curves;
}

std::optional<long> RuleSeries::transient(const EndSummary& end) const {
  switch (end.endClass) {
    case EndClass::DiesOut:
      return lastLive_ + 1;
    case EndClass::Rests:
    case EndClass::Repeats: {
      const int period = end.endClass == EndClass::Rests ? 1 : end.period;
      // Grid t equals grid t + period for every t from lastDiffering - period + 1 on.
      return std::max(0L, lastDiffering_[period] - period + 1);
    }
    case EndClass::Active:
      break;
  }
  return std::nullopt;
}

}  // namespace ruitvlk::atlas
