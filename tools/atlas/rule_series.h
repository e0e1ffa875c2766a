// A rule's run sweep by sweep: the live and the changed inner cells after every sweep, a curve
// of each for the page, and the transient, the first sweep from which the end class holds.
// Memory stays flat whatever the number of sweeps: the counts go to a sink in chunks, the
// curves are running means, and repeats are found from the hashes of the latest grids. A run
// known to repeat from some sweep on has its later sweeps added without their grids.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/automaton_state.h"
#include "tools/atlas/end_class.h"

namespace ruitvlk::atlas {

// The inner cells (of 10,000) live after a sweep, and those the sweep changed.
struct SweepCounts {
  std::uint16_t live = 0;
  std::uint16_t changed = 0;
};

// Takes the counts of sweeps first, first + 1, ... (sweeps count from 1).
using SeriesSink = std::function<void(long first, std::span<const SweepCounts> counts)>;

// Points of the page's curves: each the mean share over its stretch of sweeps, 0..255 for
// 0..100 %.
inline constexpr int kCurvePoints = 200;
struct RuleCurves {
  std::vector<std::uint8_t> live;
  std::vector<std::uint8_t> changed;
};

class RuleSeries {
 public:
  RuleSeries() = default;
  RuleSeries(const RuleSeries&) = delete;
  RuleSeries& operator=(const RuleSeries&) = delete;

  // Starts a run of `sweeps` sweeps whose counts go to `sink` (which may be empty).
  void start(long sweeps, SeriesSink sink);
  // The grid after sweep 0 (the seeded grid), 1, 2, ... in turn.
  void add(const CellGrid& grid);
  // The grid last added, four bits a cell (made in the same pass over the cells as its counts).
  const RecentGrids::Cells& latestCells() const { return latest_; }
  // The fewest sweeps back, above `below` and at most kPeriodSweeps, at which a grid numbered
  // `since` or later had the same hash as the grid last added; 0 when none had. The grids
  // themselves may still differ.
  int sameHashLag(long since, int below = 0) const;
  // Adds `grids` more grids, each equal to the grid `period` sweeps before it: for a run whose
  // last grid added equals the one `period` sweeps before, under a rule that stays as it is.
  void addRepeats(int period, long grids);
  // Hands the counts not yet handed to the sink.
  void flush();

  long sweepsSeen() const { return grids_ - 1; }
  RuleCurves curves() const;
  // The first sweep from which the class holds (0: from the seeded grid on): the grid has had
  // no live inner cell since, or has been equal to the grid `period` sweeps later (1 for a
  // rest). Nothing for an active end.
  std::optional<long> transient(const EndSummary& end) const;

 private:
  static constexpr int kChunk = 1024;

  // What the series keeps of one grid.
  struct GridTally {
    int live = 0;
    int changed = 0;
    std::uint64_t hash = 0;
  };
  GridTally tally(const CellGrid& grid);
  void record(const GridTally& tally);

  SeriesSink sink_;
  long sweeps_ = 0;
  long grids_ = 0;
  CellGrid previous_;
  RecentGrids::Cells latest_{};
  std::vector<SweepCounts> pending_;
  long pendingFirst_ = 1;
  // The tallies of the latest grids, and for each lag 1..64 the last grid number t whose grid
  // differed from grid t - lag (-1: none did).
  std::array<GridTally, kPeriodSweeps> tallies_{};
  std::array<long, kPeriodSweeps + 1> lastDiffering_{};
  long lastLive_ = -1;  // the last grid number with a live inner cell
  // The running sums of the curves' points.
  std::array<double, kCurvePoints> liveSums_{};
  std::array<double, kCurvePoints> changedSums_{};
  std::array<int, kCurvePoints> pointSweeps_{};
};

}  // namespace ruitvlk::atlas
