// A build's random source: how it reads the clock and seeds itself at start-up, and its draws.
// Draws are exact values in a double; a caller rounds one to single precision only where it
// stores it.
#pragma once

#include <cstdint>

namespace ruitvlk {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Start-up: read the clock and seed the generator from it, as the build does.
  virtual void seedFromClock() = 0;
  // The next draw, exactly.
  virtual double nextRandom() = 0;
  // The generator's whole state, for a caller that keeps a run at a key poll and resumes it
  // later: setting a state read earlier makes the same draws follow.
  virtual std::uint32_t generatorState() const = 0;
  virtual void setGeneratorState(std::uint32_t state) = 0;
};

}  // namespace ruitvlk
