/*
 * Packs the grid of a resume point into a bit stream and copies the other fields as they are. The
 * constructor tallies the distinct cell values, ranks them by frequency in palette_ and writes one
 * code per cell; bitsPerCell_ records the form chosen: 16 for raw values, 0 for unary ranks, else
 * the width of a rank. unpack() reads the codes back in the same cell order, so the two must
 * change together.
 */
#include "runs/packed_point.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace ruitvlk::replay {
namespace {

constexpr int kCells = kGridSize * kGridSize;

// The fewest bits of 1, 2 or 4 that number `count` values; 16 (raw values) beyond.
int bitsFor(std::size_t count) {
  // These widths divide 8, so a rank of fixed width never straddles two bytes; 5 values take 4
  // bits, as do 16.
  for (int bits : {1, 2, 4}) {
    if (count <= (std::size_t{1} << bits)) {
      return bits;
    }
  }
  return 16;
}

// Bits written one after another, the first in the lowest bit of the first byte.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void put(unsigned value, int bits) {
    for (int b = 0; b < bits; ++b, ++used_) {
      if (used_ % 8 == 0) {
        bytes_.push_back(0);
      }
      bytes_.back() |= static_cast<std::uint8_t>(((value >> b) & 1u) << (used_ % 8));
    }
  }

 private:
  std::vector<std::uint8_t>& bytes_;
  std::size_t used_ = 0;
};

class BitReader {
 public:
  explicit BitReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  unsigned bit() {
    const unsigned value = (bytes_[used_ / 8] >> (used_ % 8)) & 1u;
    ++used_;
    return value;
  }
  unsigned get(int bits) {
    unsigned value = 0;
    for (int b = 0; b < bits; ++b) {
      value |= bit() << b;
    }
    return value;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t used_ = 0;
};

}  // namespace

PackedPoint::PackedPoint(const ResumePoint& point)
    : at_(point.at),
      table_(point.state.table),
      geval_(point.state.geval),
      startvul_(point.state.startvul),
      liveColour_(point.state.liveColour),
      random_(point.random),
      breakPending_(point.breakPending),
      keysTaken_(point.keysTaken),
      queued_(point.queued) {
  const auto& cells = point.state.grid.cells;
  std::vector<std::pair<int, std::int16_t>> counts;  // (cells holding it, value)
  for (std::int16_t cell : cells) {
    auto found = std::find_if(counts.begin(), counts.end(),
                              [cell](const auto& count) { return count.second == cell; });
    if (found == counts.end()) {
      counts.emplace_back(0, cell);
      found = std::prev(counts.end());
      // A seventeenth value rules out the palette, so the tally stops half done; the raw path
      // below does not use it.
      if (counts.size() > 16) {
        break;
      }
    }
    ++found->first;
  }
  if (counts.size() > 16) {
    bitsPerCell_ = 16;
    BitWriter out(cells_);
    for (std::int16_t cell : cells) {
      out.put(static_cast<std::uint16_t>(cell), 16);
    }
    return;
  }
  // Frequent values come first, because unary codes grow longer with rank.
  std::stable_sort(counts.begin(), counts.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::size_t unaryBits = 0;
  for (std::size_t r = 0; r < counts.size(); ++r) {
    palette_.push_back(counts[r].second);
    // Rank r costs r + 1 bits, the last rank one less for want of a closing zero: values held by
    // 70, 20 and 10 cells cost 70 + 40 + 20 = 130 bits, against 200 at two bits each.
    unaryBits += counts[r].first * std::min(r + 1, counts.size() - 1);
  }
  const int fixedBits = bitsFor(counts.size());
  // A tie goes to unary. A grid of one value costs 0 bits: cells_ stays empty and the palette
  // alone restores it.
  bitsPerCell_ = unaryBits <= static_cast<std::size_t>(fixedBits) * kCells ? 0 : fixedBits;
  const auto rankOf = [&](std::int16_t cell) {
    return static_cast<unsigned>(std::find(palette_.begin(), palette_.end(), cell) -
                                 palette_.begin());
  };
  const unsigned lastRank = static_cast<unsigned>(palette_.size() - 1);
  BitWriter out(cells_);
  for (std::int16_t cell : cells) {
    const unsigned rank = rankOf(cell);
    if (bitsPerCell_ != 0) {
      out.put(rank, bitsPerCell_);
    } else if (rank < lastRank) {
      // Rank 2 writes the value 3 in three bits, read back as 1, 1, 0.
      out.put((1u << rank) - 1, static_cast<int>(rank) + 1);  // r ones, then a zero
    } else {
      out.put((1u << rank) - 1, static_cast<int>(rank));  // the last rank needs no zero
    }
  }
  cells_.shrink_to_fit();
}

ResumePoint PackedPoint::unpack() const {
  ResumePoint point;
  point.at = at_;
  point.state.table = table_;
  point.state.geval = geval_;
  point.state.startvul = startvul_;
  point.state.liveColour = liveColour_;
  point.random = random_;
  point.breakPending = breakPending_;
  point.keysTaken = keysTaken_;
  point.queued = queued_;
  auto& cells = point.state.grid.cells;
  BitReader in(cells_);
  if (bitsPerCell_ == 16) {
    for (std::int16_t& cell : cells) {
      cell = static_cast<std::int16_t>(in.get(16));
    }
    return point;
  }
  const unsigned lastRank = static_cast<unsigned>(palette_.size() - 1);
  for (std::int16_t& cell : cells) {
    unsigned rank = 0;
    if (bitsPerCell_ != 0) {
      rank = in.get(bitsPerCell_);
    } else {
      // The rank test must come before the read: the last rank has no closing zero, so one more
      // bit would be taken from the next cell's code.
      while (rank < lastRank && in.bit() != 0) {
        ++rank;
      }
    }
    cell = palette_[rank];
  }
  return point;
}

std::size_t PackedPoint::bytes() const {
  std::size_t queued = 0;
  for (const KeyValue& key : queued_) {
    queued += sizeof key + key.capacity();
  }
  // Counts capacities, not sizes, since reserved room takes memory too.
  return sizeof *this + cells_.capacity() + palette_.capacity() * sizeof(std::int16_t) + queued;
}

}  // namespace ruitvlk::replay
