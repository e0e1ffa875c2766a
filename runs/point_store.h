// The resume points a time line keeps, in bounded memory: close together over the most recent
// stretch of the run, further apart before it, and thinned out further whenever they would
// take more than the budget. Where a point lies is measured in the run's own time (seconds of
// running, or any other measure of what a catch-up from it costs), so that a catch-up from the
// nearest point costs about as much whatever the pace of the run.
#pragma once

#include <cstddef>
#include <deque>

#include "runs/packed_point.h"

namespace ruitvlk::replay {

struct PointSpacing {
  double recentStretch = 600;  // the last ten minutes of running
  double recentGap = 0.05;     // a catch-up of at most about 25 ms (it runs twice as fast)
  double olderGap = 1.2;       // ... and before them of about 0.6 s
  std::size_t budgetBytes = std::size_t{48} << 20;
};

class PointStore {
 public:
  explicit PointStore(PointSpacing spacing = {}) : spacing_(spacing) {}

  // Whether a point at `time` (never less than the last one's) would be kept.
  bool wants(double time) const;
  // Keeps the point if wanted and of a pass after every point kept so far.
  void add(const ResumePoint& point, double time);

  // The point of the latest pass not after `pass`; null when there is none.
  const PackedPoint* atOrBefore(long pass) const;
  // Forgets every point of a pass after `pass`.
  void dropAfter(long pass);

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return older_.size() + recent_.size(); }
  // The gaps now kept between older points and between recent ones.
  double olderGap() const { return olderGap_; }
  double recentGap() const { return recentGap_; }

 private:
  struct Kept {
    PackedPoint point;
    double time;
  };
  void ageRecentPoints(double now);
  // Keeps every other point of `points`, so that the gap between them doubles.
  void thin(std::deque<Kept>& points);
  static const PackedPoint* atOrBefore(const std::deque<Kept>& points, long pass);

  PointSpacing spacing_;
  double olderGap_ = spacing_.olderGap;
  double recentGap_ = spacing_.recentGap;
  std::deque<Kept> older_;
  std::deque<Kept> recent_;
  std::size_t bytes_ = 0;
};

}  // namespace ruitvlk::replay
