/*
 * Estimates the time a job has left and redraws it in place on standard error. An update draws
 * only while the line is shown, after the quiet time and at least 200 ms after the last drawing;
 * end() wipes what was drawn and silences later updates.
 */
#include "runs/progress_line.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace ruitvlk {

namespace {

// Often enough to see it move, rarely enough to cost nothing.
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

// Rounds before choosing the form, so 59.6 gives "1 min 0 s" and not "60 s".
std::string durationText(double seconds) {
  const long whole = std::lround(seconds);
  if (whole < 60) {
    return std::to_string(whole) + " s";
  }
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

std::string progressText(std::string_view step, long done, long total, double elapsedSeconds) {
  std::string text =
      std::string(step) + " " + std::to_string(done) + " of " + std::to_string(total);
  // Zero steps done would divide by zero. At 120 of 500 after 3.8 s, 3.8 * 380 / 120 leaves about
  // 12 s.
  if (done > 0 && done < total) {
    const double left =
        elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done);
    text += ", about " + durationText(left) + " left";
  }
  return text;
}

ProgressLine::ProgressLine(std::string program, std::string step, long total, bool shown,
                           std::chrono::milliseconds quiet)
    : program_(std::move(program)),
      step_(std::move(step)),
      total_(total),
      shown_(shown),
      quiet_(quiet) {}

void ProgressLine::end() {
  if (drawn_) {
    std::fputs("\r\033[K", stderr);
    drawn_ = false;
  }
  shown_ = false;
}

void ProgressLine::update(long done) {
  if (!shown_) {
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now - start_ < quiet_ || now - lastDrawn_ < kRedrawEvery) {
    return;
  }
  lastDrawn_ = now;
  drawn_ = true;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // The erase comes after the text and removes the tail of a longer line before it.
  std::fprintf(stderr, "\r%s: %s\033[K", program_.c_str(),
               progressText(step_, done, total_, elapsed).c_str());
  std::fflush(stderr);
}

}  // namespace ruitvlk
