#include "tools/atlas/rule_series.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ruitvlk::atlas {

namespace {

struct GridTally {
  int live = 0;
  int changed = 0;
  std::uint64_t hash = 0;
};

constexpr int kCells = kGridSize * kGridSize;
// Eight cells at a time in a vector (SSE2 on x86-64, the compiler's own code elsewhere), and
// four in a 64-bit word for the hash.
using CellVector = std::int16_t __attribute__((vector_size(16)));
constexpr int kVectorCells = 8;
constexpr int kWordCells = 4;
constexpr int kWords = kCells / kWordCells;
static_assert(kCells % kWordCells == 0);

// A random odd weight for each word of cells.
const std::array<std::uint64_t, kWords>& hashWeights() {
  static const std::array<std::uint64_t, kWords> kWeights = [] {
    std::array<std::uint64_t, kWords> made{};
    std::uint64_t state = 0;
    for (std::uint64_t& weight : made) {
      std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);  // splitmix64
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      weight = (z ^ (z >> 31)) | 1;
    }
    return made;
  }();
  return kWeights;
}

template <class T>
T loadAt(const std::int16_t* cells) {
  T value;
  std::memcpy(&value, cells, sizeof value);
  return value;
}

// Live and changed inner cells, and a hash of the whole grid: a weighted sum of its words
// with random weights, which tells two grids apart but for a chance of about 2^-64 (the end
// class itself compares the grids cell by cell). The counts run over the whole grid, eight
// cells at a time, and take the border's cells out after; about 1 us against the sweep's 20.
GridTally tally(const CellGrid& grid, const CellGrid& before) {
  CellVector liveLanes{};
  CellVector changedLanes{};
  int i = 0;
  for (; i + kVectorCells <= kCells; i += kVectorCells) {
    const auto now = loadAt<CellVector>(&grid.cells[i]);
    // A true comparison is -1 in its lane. No lane can overflow: it counts at most
    // kCells / 8 cells.
    liveLanes -= static_cast<CellVector>(now != 0);
    changedLanes -= static_cast<CellVector>(now != loadAt<CellVector>(&before.cells[i]));
  }
  int live = 0;
  int changed = 0;
  for (int lane = 0; lane < kVectorCells; ++lane) {
    live += liveLanes[lane];
    changed += changedLanes[lane];
  }
  auto count = [&](int at, int sign) {
    live += sign * (grid.cells[at] != 0);
    changed += sign * (grid.cells[at] != before.cells[at]);
  };
  for (; i < kCells; ++i) {
    count(i, 1);
  }
  for (int x = 0; x < kGridSize; ++x) {
    count(CellGrid::index(x, 0), -1);
    count(CellGrid::index(x, kLastIndex), -1);
  }
  for (int y = 1; y < kLastIndex; ++y) {
    count(CellGrid::index(0, y), -1);
    count(CellGrid::index(kLastIndex, y), -1);
  }
  const auto& weights = hashWeights();
  std::uint64_t hash = 0;
  for (int word = 0; word < kWords; ++word) {
    hash += loadAt<std::uint64_t>(&grid.cells[word * kWordCells]) * weights[word];
  }
  return {live, changed, hash};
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
  for (int lag = 1; lag <= kPeriodSweeps && lag <= number; ++lag) {
    if (hashes_[(number - lag) % kPeriodSweeps] != counts.hash) {
      lastDiffering_[lag] = number;
    }
  }
  hashes_[number % kPeriodSweeps] = counts.hash;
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
