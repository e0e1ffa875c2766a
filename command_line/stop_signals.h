// Ctrl+C (SIGINT), SIGTERM and SIGHUP ask a command-line tool to stop: the handlers only set a
// flag that its running work looks at, so that the tool can remove what it has half written.
#pragma once

#include <atomic>
#include <csignal>

namespace ruitvlk {

// Installs the handlers for its lifetime and restores the previous ones afterwards. Only one
// may exist at a time.
class StopSignals {
 public:
  explicit StopSignals(std::atomic<bool>& stop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[3]{};
};

}  // namespace ruitvlk
