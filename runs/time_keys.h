// The keys that steer time, and the pace they set, in the window and on the page. They belong
// to the front end, like the full-screen and screenshot keys: the program never sees them.
#pragma once

#include <optional>
#include <string>

namespace ruitvlk {

enum class TimeKey {
  Hold,         // hold the run, or resume it where it was
  Back,         // while held: one pass back ...
  Forward,      // ... or forward; at the live end, the program runs one more pass
  BigBack,      // 100 passes
  BigForward,   //
  HugeBack,     // 10,000 passes
  HugeForward,  //
  First,        // the first pass
  LiveEnd,      // the last pass the run has reached
  Branch,       // continue from the held pass, dropping what came after it
  GoTo,         // hold, and show the pass that TimeKeyInput::goToPass() names (the page's
                // time line slider and pass field)
  Slower,       // the pace, one step down ...
  Faster,       // ... or up
};

// How many passes a step key moves by, back negative; 0 for the other keys.
long passesOf(TimeKey key);

// Generations a second: 1, 2, 5, 10, 20, 50 ... up to 100,000, then flat out.
class Pace {
 public:
  // The fastest pace short of flat out, the window's highest --rate.
  static constexpr int kMaxRate = 100'000;

  // Flat out when unset; any rate the command line allows, not only a step.
  explicit Pace(std::optional<int> rate) : rate_(rate) {}

  void slower();
  void faster();
  // Nothing when flat out.
  std::optional<int> rate() const { return rate_; }
  // "20 generations/s", "flat out".
  std::string text() const;

 private:
  std::optional<int> rate_;
};

}  // namespace ruitvlk
