// Follows one long run of the program cycle: types the run's keys before each key poll, takes
// the figures once the first tenth of the run is over and again at its end, with the passes per
// second of that first tenth and of the last, and ends the run.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/console.h"
#include "console/keys.h"
#include "program/program_cycle.h"
#include "soak/process_figures.h"

namespace ruitvlk::soak {

struct Sample {
  ProcessFigures figures;
  double passesPerSecond = 0;
};

struct SoakReport {
  Sample start;
  Sample end;
  long passes = 0;
};

// How long a run lasts: a number of passes, or a time.
struct RunLength {
  long passes = 0;  // 0: as long as `time`
  std::chrono::steady_clock::duration time{};
};

class SoakObserver final : public CycleObserver {
 public:
  // `keyFor` gives the key typed during a pass, if any, through `type`. The run ends through
  // console.endProgram once it has lasted `length`.
  SoakObserver(Console& console, RunLength length,
               std::function<std::optional<KeyValue>(long pass)> keyFor,
               std::function<void(KeyValue)> type);

  void beforeKeyPoll(long pass) override;
  void afterPass(long pass) override;

  const SoakReport& report() const { return report_; }

 private:
  using Clock = std::chrono::steady_clock;

  // How far the run is, from 0 to 1.
  double progress(long pass, Clock::time_point now) const;
  static double rate(long passes, Clock::time_point from, Clock::time_point to);

  Console& console_;
  RunLength length_;
  std::function<std::optional<KeyValue>(long)> keyFor_;
  std::function<void(KeyValue)> type_;
  Clock::time_point begun_ = Clock::now();
  bool started_ = false;
  bool ending_ = false;
  long lastTenthPass_ = 0;
  Clock::time_point lastTenthBegun_{};
  SoakReport report_;
};

}  // namespace ruitvlk::soak
