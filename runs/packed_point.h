// A resume point packed small for keeping many of them: the cells as indexes into the few
// values the grid holds (a grid of the program holds at most eleven), one to four bits each.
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
  std::vector<std::int16_t> palette_;
  int bitsPerCell_ = 0;
  std::vector<std::uint8_t> cells_;
};

}  // namespace ruitvlk::replay
