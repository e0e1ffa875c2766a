/*
 * Draws and redraws one line on standard error in place, limited by the clock rather than by the
 * number of calls. The start time is taken when the object is made, and both the quiet start and
 * the estimate count from it.
 */
#include "tools/replay/progress_line.h"

#include <cmath>
#include <cstdio>

namespace ruitvlk::replay {

namespace {

// Runs shorter than this print no progress at all.
constexpr auto kQuietStart = std::chrono::seconds(1);
// Often enough to see it move, rarely enough to cost nothing.
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

std::string durationText(double seconds) {
  const long whole = std::lround(seconds);
  // Rounding comes before this test, so 59.6 seconds reads "1 min 0 s" and not "60 s".
  if (whole < 60) {
    return std::to_string(whole) + " s";
  }
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

std::string progressText(long done, long total, double elapsedSeconds) {
  std::string text = "frame " + std::to_string(done) + " of " + std::to_string(total);
  if (done > 0 && done < total) {
    // At 120 of 500 frames after 3.8 s, 3.8 * 380 / 120 gives about 12 s.
    const double left = elapsedSeconds * static_cast<double>(total - done) / done;
    text += ", about " + durationText(left) + " left";
  }
  return text;
}

ProgressLine::ProgressLine(long total, bool shown) : total_(total), shown_(shown) {}

void ProgressLine::end() {
  if (drawn_) {
    std::fputs("\r\033[K", stderr);
    drawn_ = false;
  }
  // Updates after the end stay silent, so the cleared line cannot come back.
  shown_ = false;
}

void ProgressLine::update(long done) {
  if (!shown_) {
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart || now - lastDrawn_ < kRedrawEvery) {
    return;
  }
  lastDrawn_ = now;
  drawn_ = true;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  std::fprintf(stderr, "\rruitvlk-replay: %s\033[K", progressText(done, total_, elapsed).c_str());
}

}  // namespace ruitvlk::replay
