// A line on standard error that tells how far a long run has come: frames done, of how many,
// and the time left. It shows only on a terminal and only once the run has taken a moment,
// so that short runs and redirected runs print nothing of it.
#pragma once

#include <chrono>
#include <string>

namespace ruitvlk::replay {

// "frame 120 of 500, about 12 s left", the time left estimated at the pace so far.
std::string progressText(long done, long total, double elapsedSeconds);

class ProgressLine {
 public:
  // `total` frames are expected; `shown` false keeps the line silent (standard error is not a
  // terminal).
  ProgressLine(long total, bool shown);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { end(); }

  void update(long done);
  // Clears the line, if it was drawn, so that what comes next starts a line of its own.
  void end();

 private:
  using Clock = std::chrono::steady_clock;
  long total_;
  bool shown_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
};

}  // namespace ruitvlk::replay
