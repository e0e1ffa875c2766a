// How often the window did one kind of work on the program cycle's thread, and how long that
// took in all: what the window benchmark reports as the window's share of the cycle.
#pragma once

#include <chrono>

namespace ruitvlk {

struct SdlTimeTally {
  long count = 0;
  std::chrono::steady_clock::duration time{};

  void add(std::chrono::steady_clock::duration spent) {
    ++count;
    time += spent;
  }
};

}  // namespace ruitvlk
