/*
 * Feeds keys to a run and measures it from inside its passes. Each sample is taken when the share
 * of the run done crosses a threshold, and flags keep the first two from being taken again. The
 * report is whole only once the share reaches 1.
 */
#include "soak/soak_observer.h"

#include <utility>

namespace ruitvlk::soak {

SoakObserver::SoakObserver(Console& console, RunLength length,
                           std::function<std::optional<KeyValue>(long pass)> keyFor,
                           std::function<void(KeyValue)> type)
    : console_(console), length_(length), keyFor_(std::move(keyFor)), type_(std::move(type)) {}

void SoakObserver::beforeKeyPoll(long pass) {
  if (std::optional<KeyValue> key = keyFor_(pass)) {
    type_(std::move(*key));
  }
}

double SoakObserver::progress(long pass, Clock::time_point now) const {
  if (length_.passes > 0) {
    return static_cast<double>(pass) / static_cast<double>(length_.passes);
  }
  return std::chrono::duration<double>(now - begun_) / length_.time;
}

double SoakObserver::rate(long passes, Clock::time_point from, Clock::time_point to) {
  const double seconds = std::chrono::duration<double>(to - from).count();
  // No time passes between the two moments when one call opens the last tenth and ends the run.
  return seconds > 0 ? static_cast<double>(passes) / seconds : 0;
}

void SoakObserver::afterPass(long pass) {
  // A look at the clock costs little beside a pass, but not nothing.
  if (length_.passes == 0 && pass % 64 != 0) {
    return;
  }
  const Clock::time_point now = Clock::now();
  const double done = progress(pass, now);
  // In a run of 20,000 passes this sample comes at pass 2,000, and the end rate covers passes
  // 18,000 to 20,000.
  if (!started_ && done >= 0.1) {
    started_ = true;
    report_.start = {processFigures(), rate(pass, begun_, now)};
  }
  if (!ending_ && done >= 0.9) {
    ending_ = true;
    lastTenthPass_ = pass;
    lastTenthBegun_ = now;
  }
  if (done >= 1.0) {
    // Filled in before endProgram, because the callers read the report once the program has ended.
    report_.end = {processFigures(), rate(pass - lastTenthPass_, lastTenthBegun_, now)};
    report_.passes = pass;
    console_.endProgram(EndReason::Script);
  }
}

}  // namespace ruitvlk::soak
