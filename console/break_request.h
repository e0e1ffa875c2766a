// The break request (Ctrl+Break, or SIGINT): a flag set at any moment, from a key event or a
// signal handler, and looked at by the program only at its check points.
#pragma once

#include <atomic>

namespace ruitvlk {

class BreakRequest {
 public:
  // Safe to call from a signal handler.
  void set() { flag_.store(true, std::memory_order_relaxed); }
  bool pending() const { return flag_.load(std::memory_order_relaxed); }
  void clear() { flag_.store(false, std::memory_order_relaxed); }

 private:
  std::atomic<bool> flag_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

// Where the program may look at the break request.
enum class CheckPoint {
  Step,       // each cell seeded or updated, each box drawn
  PanelText,  // each piece of panel text about to be written
  KeyTake,    // a key about to be taken from the queue
};

// How a build acts on the break request.
struct BreakPolicy {
  bool checksSteps;  // also looks at every Step, not only at panel texts and key takes
  bool announces;    // writes "*Break*" (and the prompt, on a terminal) before it ends
};

}  // namespace ruitvlk
