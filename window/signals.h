// The signals of the window programs: SIGINT is a break request; SIGTERM and SIGHUP ask the
// program to end as if its window were closed. The handlers only store to atomic flags.
#pragma once

#include <atomic>
#include <csignal>

#include "console/break_request.h"

namespace ruitvlk {

// Set by SIGTERM or SIGHUP; the key source turns it into a Close event.
class QuitRequest {
 public:
  // Safe to call from a signal handler.
  void set() { flag_.store(true, std::memory_order_relaxed); }
  bool pending() const { return flag_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> flag_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

// Installs the handlers for its lifetime and restores the previous ones afterwards. Only one
// may exist at a time.
class SignalHandlers {
 public:
  SignalHandlers(BreakRequest& breakRequest, QuitRequest& quitRequest);
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
  struct sigaction previousHangUp_ {};
};

}  // namespace ruitvlk
