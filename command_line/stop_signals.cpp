#include "command_line/stop_signals.h"

namespace ruitvlk {
namespace {

// A handler reaches its flag only through static storage; set before the handlers are
// installed and cleared after they are removed.
std::atomic<std::atomic<bool>*> stopTarget{nullptr};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

extern "C" void onStopSignal(int) {
  if (std::atomic<bool>* target = stopTarget.load(std::memory_order_relaxed)) {
    target->store(true, std::memory_order_relaxed);
  }
}

}  // namespace

StopSignals::StopSignals(std::atomic<bool>& stop) {
  stopTarget.store(&stop);
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) {
    sigaction(kSignals[i], &action, &previous_[i]);
  }
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 3; ++i) {
    sigaction(kSignals[i], &previous_[i], nullptr);
  }
  stopTarget.store(nullptr);
}

}  // namespace ruitvlk
