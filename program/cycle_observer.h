// Lets a caller follow the program cycle (the replay tool, tests, the window's statistics).
#pragma once

namespace ruitvlk {

// Every hook may end the run by calling Console::endProgram.
class CycleObserver {
 public:
  virtual ~CycleObserver() = default;
  // Display pass `pass` (counted from 1 across restarts) has drawn its panel and grid and is
  // about to poll the keyboard.
  virtual void beforeKeyPoll(long /*pass*/) {}
  // Display pass `pass` has carried out its key command, if any, and has not ended the
  // program; what follows is a sweep or, after a restart, the screen clear of reseed.
  virtual void afterPass(long /*pass*/) {}
  // A sweep has run to its end; `sweeps` counts them from the start of the run.
  virtual void afterSweep(long /*sweeps*/) {}
};

}  // namespace ruitvlk
