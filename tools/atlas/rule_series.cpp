#include "tools/atlas/rule_series.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ruitvlk::atlas {
namespace {

constexpr int kCells = kGridSize * kGridSize;
constexpr int kCompactBytes = static_cast<int>(sizeof(RecentGrids::Cells));
// Eight cells at a time in a vector (SSE2 on x86-64, the compiler's own code elsewhere).
using CellVector = std::int16_t __attribute__((vector_size(16)));
constexpr int kVectorCells = 8;
// Thirty-two cells at a time for the compacting: narrowed to bytes, then pairs of bytes to one.
using ByteVector = std::uint8_t __attribute__((vector_size(16)));
using PairVector = std::uint16_t __attribute__((vector_size(16)));
constexpr int kWideCells = 32;

// The low byte of every 16-bit lane of `low`, then of `high`.
template <class Lanes>
ByteVector lowBytes(Lanes low, Lanes high) {
  return __builtin_shufflevector(std::bit_cast<ByteVector>(low), std::bit_cast<ByteVector>(high), 0,
                                 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}

// The hash takes the compacted grid eight bytes, sixteen cells, at a time.
constexpr int kHashWords = kCompactBytes / 8;

// A random odd weight for each word of the compacted grid.
const std::array<std::uint64_t, kHashWords + 1>& hashWeights() {
  static const std::array<std::uint64_t, kHashWords + 1> kWeights = [] {
    std::array<std::uint64_t, kHashWords + 1> made{};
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
T loadAt(const void* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// A weighted sum of the compacted grid's words with random weights (the last, short word
// padded with zeros), which tells two grids apart but for a chance of about 2^-64.
std::uint64_t hashOf(const RecentGrids::Cells& cells) {
  const auto& weights = hashWeights();
  std::uint64_t hash = 0;
  for (int word = 0; word < kHashWords; ++word) {
    hash += loadAt<std::uint64_t>(&cells[word * 8]) * weights[word];
  }
  std::uint64_t last = 0;
  std::memcpy(&last, &cells[kHashWords * 8], kCompactBytes - kHashWords * 8);
  return hash + last * weights[kHashWords];
}

}  // namespace

// Live and changed inner cells against the grid before, which then takes this grid's cells,
// and this grid compacted to four bits a cell (into latest_) and its hash: about a sixth of
// the sweep's time. The counts run over the whole grid, eight cells at a time, and take the
// border's cells out after.
RuleSeries::GridTally RuleSeries::tally(const CellGrid& grid) {
  CellVector liveLanes{};
  CellVector sameLanes{};
  std::int16_t* before = previous_.cells.data();
  const std::int16_t* now = grid.cells.data();
  int i = 0;
  for (; i + kVectorCells <= kCells; i += kVectorCells) {
    const auto cells = loadAt<CellVector>(now + i);
    // A true comparison is -1 in its lane. No lane can overflow: it counts at most
    // kCells / 8 cells. No cell is negative, and the cells kept count as not changed.
    liveLanes -= static_cast<CellVector>(cells > 0);
    sameLanes -= static_cast<CellVector>(cells == loadAt<CellVector>(before + i));
    std::memcpy(before + i, &cells, sizeof cells);
  }
  int live = 0;
  int changed = i;
  for (int lane = 0; lane < kVectorCells; ++lane) {
    live += liveLanes[lane];
    changed -= sameLanes[lane];
  }
  for (; i < kCells; i += 2) {
    live += (now[i] != 0) + (now[i + 1] != 0);
    changed += (now[i] != before[i]) + (now[i + 1] != before[i + 1]);
    before[i] = now[i];
    before[i + 1] = now[i + 1];
  }
  int c = 0;
  for (; c + kWideCells <= kCells; c += kWideCells) {
    // Cells are 0..11, so each is its 16-bit lane's low byte. Narrowed, each 16-bit lane of
    // bytes holds cell 2j in its low byte and 2j + 1 in its high one: byte j of the compacted
    // grid takes the first in its low four bits and the second in its high four.
    auto pairsOf = [&](int at) {
      auto pairs = std::bit_cast<PairVector>(
          lowBytes(loadAt<CellVector>(now + at), loadAt<CellVector>(now + at + kVectorCells)));
      return pairs | pairs >> 4;
    };
    const ByteVector packed = lowBytes(pairsOf(c), pairsOf(c + 2 * kVectorCells));
    std::memcpy(&latest_[c / 2], &packed, sizeof packed);
  }
  for (; c < kCells; c += 2) {
    latest_[c / 2] = static_cast<std::uint8_t>(now[c] | now[c + 1] << 4);
  }
  // The sweeps never change the border, so only its live cells are taken out.
  auto border = [&](int at) { live -= grid.cells[at] != 0; };
  for (int x = 0; x < kGridSize; ++x) {
    border(CellGrid::index(x, 0));
    border(CellGrid::index(x, kLastIndex));
  }
  for (int y = 1; y < kLastIndex; ++y) {
    border(CellGrid::index(0, y));
    border(CellGrid::index(kLastIndex, y));
  }
  return {live, changed, hashOf(latest_)};
}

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
  const bool first = grids_ == 0;
  GridTally counts = tally(grid);
  if (first) {
    counts.changed = 0;  // the seeded grid has no sweep before it
  }
  record(counts);
}

void RuleSeries::record(const GridTally& counts) {
  const long number = grids_++;
  if (counts.live > 0) {
    lastLive_ = number;
  }
  for (int lag = 1; lag <= kPeriodSweeps && lag <= number; ++lag) {
    if (tallies_[(number - lag) % kPeriodSweeps].hash != counts.hash) {
      lastDiffering_[lag] = number;
    }
  }
  tallies_[number % kPeriodSweeps] = counts;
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

int RuleSeries::sameHashLag(long since, int below) const {
  const long number = grids_ - 1;
  const std::uint64_t hash = tallies_[number % kPeriodSweeps].hash;
  for (int lag = below + 1; lag <= kPeriodSweeps && number - lag >= since; ++lag) {
    if (tallies_[(number - lag) % kPeriodSweeps].hash == hash) {
      return lag;
    }
  }
  return 0;
}

void RuleSeries::addRepeats(int period, long grids) {
  for (long added = 0; added < grids; ++added) {
    // Grid t's tally is that of grid t - period: the same grid, after the same grid.
    record(tallies_[(grids_ - period) % kPeriodSweeps]);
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
