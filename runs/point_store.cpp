/*
 * Holds resume points in two queues, recent and older, and answers which one lies nearest before a
 * pass. A new point enters the recent queue; as it ages it moves to the older one or is dropped,
 * and both are thinned when the byte count passes the budget. Whatever removes a point for good
 * must take its size off bytes_.
 */
#include "runs/point_store.h"

#include <algorithm>

namespace ruitvlk::replay {

bool PointStore::wants(double time) const {
  return recent_.empty() || time - recent_.back().time >= recentGap_;
}

void PointStore::add(const ResumePoint& point, double time) {
  const bool later = recent_.empty() || point.at.pass > recent_.back().point.pass();
  if (!wants(time) || !later) {
    return;
  }
  recent_.push_back({PackedPoint(point), time});
  bytes_ += recent_.back().point.bytes();
  ageRecentPoints(time);
  // Older points go first; should the recent ones alone be too many, they go too.
  while (bytes_ > spacing_.budgetBytes && (older_.size() > 1 || recent_.size() > 1)) {
    // A queue of one point is never thinned, so the loop ends even if the last points exceed the
    // budget.
    if (older_.size() > 1) {
      thin(older_);
      olderGap_ *= 2;
    } else {
      thin(recent_);
      recentGap_ *= 2;
    }
  }
}

void PointStore::ageRecentPoints(double now) {
  while (recent_.size() > 1 && recent_.front().time < now - spacing_.recentStretch) {
    Kept& oldest = recent_.front();
    // At a gap of 1.2 after a point at 10.0, one at 10.5 is dropped and one at 11.3 moves over.
    if (older_.empty() || oldest.time - older_.back().time >= olderGap_) {
      older_.push_back(std::move(oldest));
    } else {
      bytes_ -= oldest.point.bytes();
    }
    recent_.pop_front();
  }
}

void PointStore::thin(std::deque<Kept>& points) {
  std::deque<Kept> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The first point stays: it is the nearest one for every pass before the next.
    if (i % 2 == 0) {
      kept.push_back(std::move(points[i]));
    } else {
      bytes_ -= points[i].point.bytes();
    }
  }
  points = std::move(kept);
}

const PackedPoint* PointStore::atOrBefore(const std::deque<Kept>& points, long pass) {
  // With points at passes 3, 8 and 12, pass 10 finds 12 and steps back to 8; pass 2 finds the
  // first and gives null.
  const auto after = std::upper_bound(points.begin(), points.end(), pass,
                                      [](long p, const Kept& k) { return p < k.point.pass(); });
  return after == points.begin() ? nullptr : &std::prev(after)->point;
}

const PackedPoint* PointStore::atOrBefore(long pass) const {
  // Relies on recent points being of later passes than the older ones.
  if (const PackedPoint* recent = atOrBefore(recent_, pass)) {
    return recent;
  }
  return atOrBefore(older_, pass);
}

void PointStore::dropAfter(long pass) {
  for (std::deque<Kept>* points : {&recent_, &older_}) {
    while (!points->empty() && points->back().point.pass() > pass) {
      bytes_ -= points->back().point.bytes();
      points->pop_back();
    }
  }
}

}  // namespace ruitvlk::replay
