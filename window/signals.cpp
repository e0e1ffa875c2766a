#include "window/signals.h"

namespace ruitvlk {

namespace {

// A signal handler can reach its flags only through static storage. Both are set before the
// handlers are installed and cleared after they are removed.
std::atomic<BreakRequest*> breakTarget{nullptr};
std::atomic<QuitRequest*> quitTarget{nullptr};
static_assert(std::atomic<BreakRequest*>::is_always_lock_free);
static_assert(std::atomic<QuitRequest*>::is_always_lock_free);

extern "C" void onInterrupt(int) {
  if (BreakRequest* target = breakTarget.load(std::memory_order_relaxed)) {
    target->set();
  }
}

extern "C" void onTerminate(int) {
  if (QuitRequest* target = quitTarget.load(std::memory_order_relaxed)) {
    target->set();
  }
}

void install(int signal, void (*handler)(int), struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &previous);
}

}  // namespace

SignalHandlers::SignalHandlers(BreakRequest& breakRequest, QuitRequest& quitRequest) {
  breakTarget.store(&breakRequest);
  quitTarget.store(&quitRequest);
  install(SIGINT, onInterrupt, previousInterrupt_);
  install(SIGTERM, onTerminate, previousTerminate_);
  install(SIGHUP, onTerminate, previousHangUp_);
}

SignalHandlers::~SignalHandlers() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
  sigaction(SIGHUP, &previousHangUp_, nullptr);
  breakTarget.store(nullptr);
  quitTarget.store(nullptr);
}

}  // namespace ruitvlk
