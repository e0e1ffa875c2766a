// A resume point packed small for keeping many of them. A grid of the program holds a few
// values (at most eleven), one or two of them in most cells: each cell is written as the rank
// of its value by how many cells hold it, in unary (rank r as r ones and a zero), or where
// that comes out longer in a fixed width of one to four bits. A busy grid of the default rule
// takes about 1.7 kB, against 20 kB unpacked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runs/replay_run.h"

namespace ruitvlk::replay {

class PackedPoint {
 public:
  explicit PackedPoint(const ResumePoint& point);

  ResumePoint unpack() const;
  long pass() const { return at_.pass; }
  // The memory it takes, about.
  std::size_t bytes() const;

 private:
  // The point but for the cells, which are in `cells_`.
  KeyPollPoint at_;
  StateTable table_;
  char geval_;
  float startvul_;
  std::int16_t liveColour_;
  std::uint32_t random_;
  bool breakPending_;
  std::size_t keysTaken_;
  std::vector<KeyValue> queued_;
  // The values by rank, most cells first.
  std::vector<std::int16_t> palette_;
  // 0 for the unary code, else the fixed width; 16 for raw values.
  int bitsPerCell_ = 0;
  std::vector<std::uint8_t> cells_;
};

}  // namespace ruitvlk::replay
