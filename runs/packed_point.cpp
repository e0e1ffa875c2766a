#include "runs/packed_point.h"

#include <algorithm>
#include <array>

namespace ruitvlk::replay {
namespace {

constexpr int kCells = kGridSize * kGridSize;

// The fewest bits of 1, 2, 4, 8 or 16 that number `count` values.
int bitsFor(std::size_t count) {
  for (int bits : {1, 2, 4, 8}) {
    if (count <= (std::size_t{1} << bits)) {
      return bits;
    }
  }
  return 16;
}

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
  for (std::int16_t cell : cells) {
    if (std::find(palette_.begin(), palette_.end(), cell) == palette_.end()) {
      palette_.push_back(cell);
      if (palette_.size() > 256) {
        break;
      }
    }
  }
  bitsPerCell_ = bitsFor(palette_.size());
  if (bitsPerCell_ == 16) {
    palette_.clear();
    cells_.resize(kCells * 2);
    for (int i = 0; i < kCells; ++i) {
      const auto value = static_cast<std::uint16_t>(cells[i]);
      cells_[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
      cells_[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return;
  }
  // The index of each value, looked up in a table for the colour numbers a grid holds.
  std::array<std::uint8_t, 16> colourIndex{};
  for (std::size_t k = 0; k < palette_.size(); ++k) {
    if (palette_[k] >= 0 && palette_[k] < 16) {
      colourIndex[palette_[k]] = static_cast<std::uint8_t>(k);
    }
  }
  auto indexOf = [&](std::int16_t cell) {
    if (cell >= 0 && cell < 16) {
      return colourIndex[cell];
    }
    return static_cast<std::uint8_t>(std::find(palette_.begin(), palette_.end(), cell) -
                                     palette_.begin());
  };
  const int perByte = 8 / bitsPerCell_;
  cells_.assign((kCells + perByte - 1) / perByte, 0);
  for (int i = 0; i < kCells; ++i) {
    cells_[i / perByte] |=
        static_cast<std::uint8_t>(indexOf(cells[i]) << (bitsPerCell_ * (i % perByte)));
  }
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
  if (bitsPerCell_ == 16) {
    for (int i = 0; i < kCells; ++i) {
      cells[i] = static_cast<std::int16_t>(cells_[2 * i] | (cells_[2 * i + 1] << 8));
    }
    return point;
  }
  const int perByte = 8 / bitsPerCell_;
  const unsigned mask = (1u << bitsPerCell_) - 1;
  for (int i = 0; i < kCells; ++i) {
    cells[i] = palette_[(cells_[i / perByte] >> (bitsPerCell_ * (i % perByte))) & mask];
  }
  return point;
}

std::size_t PackedPoint::bytes() const {
  std::size_t queued = 0;
  for (const KeyValue& key : queued_) {
    queued += sizeof key + key.capacity();
  }
  return sizeof *this + cells_.capacity() + palette_.capacity() * sizeof(std::int16_t) + queued;
}

}  // namespace ruitvlk::replay
