// How often one kind of work was done and how long it took in all: the window benchmark's
// measure of what presenting and the window's events cost.
#pragma once

#include <chrono>

namespace ruitvlk {

struct TimeTally {
  long count = 0;
  std::chrono::steady_clock::duration time{};

  void add(std::chrono::steady_clock::duration spent) {
    ++count;
    time += spent;
  }
};

}  // namespace ruitvlk
