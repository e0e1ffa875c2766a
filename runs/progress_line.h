// A line on standard error that tells how far a long headless job has come: the steps done, of
// how many, and the time left ("ruitvlk-replay: frame 120 of 500, about 12 s left"). It shows
// only on a terminal and only once the job has taken a moment, is redrawn in place a few times
// a second and cleared at the end, so that short and redirected runs print nothing of it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace ruitvlk {

// "frame 120 of 500, about 12 s left" for `step` "frame", the time left estimated at the
// pace so far.
std::string progressText(std::string_view step, long done, long total, double elapsedSeconds);

class ProgressLine {
 public:
  // Each line reads "`program`: `step` N of `total`, ..."; `shown` false keeps it silent
  // (standard error is not a terminal), and a job shorter than `quiet` prints nothing.
  ProgressLine(std::string program, std::string step, long total, bool shown,
               std::chrono::milliseconds quiet = std::chrono::seconds(1));
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { end(); }

  void update(long done);
  // Clears the line, if it was drawn, so that what comes next starts a line of its own.
  void end();

 private:
  using Clock = std::chrono::steady_clock;
  std::string program_;
  std::string step_;
  long total_;
  bool shown_;
  std::chrono::milliseconds quiet_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
};

}  // namespace ruitvlk
