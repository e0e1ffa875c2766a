// Ctrl+C (SIGINT), SIGTERM and SIGHUP ask the atlas to stop: the handlers only set a flag that
// the running rules look at, so that the tool can remove what it has half written.
#pragma once

#include <atomic>
#include <csignal>

namespace ruitvlk::atlas {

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

}  // namespace ruitvlk::atlas
