/*
 * Turns a step key into a signed pass count, and moves the pace along a fixed ladder of rates on
 * which an unset rate stands above the top step.
 */
#include "runs/time_keys.h"

#include <array>

namespace ruitvlk {
namespace {

constexpr std::array<int, 16> kSteps{1,   2,    5,    10,   20,    50,    100,   200,
                                     500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
static_assert(kSteps.back() == Pace::kMaxRate);

}  // namespace

long passesOf(TimeKey key) {
  switch (key) {
    case TimeKey::Back:
      return -1;
    case TimeKey::Forward:
      return 1;
    case TimeKey::BigBack:
      return -100;
    case TimeKey::BigForward:
      return 100;
    case TimeKey::HugeBack:
      return -10'000;
    case TimeKey::HugeForward:
      return 10'000;
    default:
      return 0;
  }
}

void Pace::slower() {
  if (!rate_) {
    rate_ = kSteps.back();
    return;
  }
  // Compares values instead of keeping an index, because the rate may lie between steps: 30 goes
  // down to 20 here and up to 50 in faster(). At 1 nothing is smaller, so the rate stays.
  for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
    if (*step < *rate_) {
      rate_ = *step;
      return;
    }
  }
}

void Pace::faster() {
  if (!rate_) {
    return;
  }
  for (int step : kSteps) {
    if (step > *rate_) {
      rate_ = step;
      return;
    }
  }
  rate_.reset();
}

std::string Pace::text() const {
  return rate_ ? std::to_string(*rate_) + " generations/s" : "flat out";
}

}  // namespace ruitvlk
