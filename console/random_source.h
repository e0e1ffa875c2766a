// A build's random source: how it reads the clock and seeds itself at start-up, and its draws.
// Draws are exact values in a double; a caller rounds one to single precision only where it
// stores it.
#pragma once

namespace ruitvlk {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Start-up: read the clock and seed the generator from it, as the build does.
  virtual void seedFromClock() = 0;
  // The next draw, exactly.
  virtual double nextRandom() = 0;
};

}  // namespace ruitvlk
