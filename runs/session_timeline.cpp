#include "runs/session_timeline.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

#include "runs/replay_keys.h"

namespace ruitvlk::replay {

// Takes the points of the run that first plays the session.
class SessionTimeline::FollowTaker final : public ResumePointTaker {
 public:
  FollowTaker(SessionTimeline& timeline, const std::function<void(long)>& reached)
      : timeline_(timeline), reached_(reached) {}
  bool wants(long pass) override {
    timeline_.lastPass_ = pass;
    if (reached_) {
      reached_(pass);
    }
    time_ = timeline_.passTime();
    return timeline_.points_.wants(time_);
  }
  void take(const ResumePoint& point) override { timeline_.points_.add(point, time_); }

 private:
  SessionTimeline& timeline_;
  const std::function<void(long)>& reached_;
  double time_ = 0;
};

// Leaves points behind a catch-up, nearer together than the time line's own, and keeps them
// in their budget by forgetting those furthest from where the catch-up goes.
class SessionTimeline::StepPointTaker final : public ResumePointTaker {
 public:
  StepPointTaker(SessionTimeline& timeline, long target) : timeline_(timeline), target_(target) {}
  bool wants(long pass) override {
    return pass < target_ && pass % timeline_.settings_.stepPointsEvery == 0 &&
           !timeline_.stepPoints_.contains(pass);
  }
  void take(const ResumePoint& point) override {
    auto& points = timeline_.stepPoints_;
    const auto added = points.emplace(point.at.pass, PackedPoint(point)).first;
    timeline_.stepPointBytes_ += added->second.bytes();
    while (timeline_.stepPointBytes_ > timeline_.settings_.stepPointsBudget && points.size() > 1) {
      const auto furthest = std::abs(points.begin()->first - target_) >
                                    std::abs(std::prev(points.end())->first - target_)
                                ? points.begin()
                                : std::prev(points.end());
      timeline_.stepPointBytes_ -= furthest->second.bytes();
      points.erase(furthest);
    }
  }

 private:
  SessionTimeline& timeline_;
  long target_;
};

// Takes the point of one pass and ends the run there; offers the key polls before it to
// `others`, when given.
class PointCatcher final : public ResumePointTaker {
 public:
  PointCatcher(long pass, ResumePointTaker* others) : pass_(pass), others_(others) {}
  bool wants(long pass) override {
    return pass == pass_ || (others_ != nullptr && others_->wants(pass));
  }
  void take(const ResumePoint& point) override {
    if (point.at.pass != pass_) {
      others_->take(point);
      return;
    }
    point_ = point;
    throw ProgramEnd{EndReason::Script};
  }
  std::optional<ResumePoint>& point() { return point_; }

 private:
  long pass_;
  ResumePointTaker* others_;
  std::optional<ResumePoint> point_;
};

SessionTimeline::SessionTimeline(ReplayOptions session, TimelineSettings settings)
    // In the order the keyboard takes them, so that a point's count of events taken is where
    // the rest begins.
    : keys_(logInTakingOrder(std::move(session.keys), settings.keyMemoryBytes)),
      settings_(settings),
      points_(settings.spacing) {
  session.keys.clear();
  session_ = std::move(session);
}

double SessionTimeline::passTime() {
  if (settings_.passCost) {
    time_ += *settings_.passCost;
    return time_;
  }
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (lastPollSeconds_) {
    time_ += std::min(now - *lastPollSeconds_, kMaxPassSeconds);
  }
  lastPollSeconds_ = now;
  return time_;
}

ReplayResult SessionTimeline::follow(long passes, Showing showing,
                                     const std::function<void(long pass)>& reached) {
  ReplayOptions options = session_;
  options.passes = passes;
  FollowTaker taker(*this, reached);
  std::optional<ResumePoint> from;
  if (lastPass_ > 0) {
    from = pointAt(lastPass_);
  }
  RunExtras extras;
  extras.showing = showing;
  extras.from = from ? &*from : nullptr;
  extras.taker = &taker;
  extras.keys = keys_.get();
  ReplayResult result = runReplay(options, extras);
  lastPass_ = result.passes;
  return result;
}

void SessionTimeline::addKey(const ScriptedKey& key) {
  keys_->push(key);
}

void SessionTimeline::reachKeyPoll(long pass, const std::function<ResumePoint()>& point) {
  lastPass_ = pass;
  const double time = passTime();
  if (points_.wants(time)) {
    points_.add(point(), time);
  }
}

const PackedPoint* SessionTimeline::nearestPoint(long pass) const {
  const PackedPoint* nearest = points_.atOrBefore(pass);
  const auto after = stepPoints_.upper_bound(pass);
  if (after != stepPoints_.begin()) {
    const PackedPoint& step = std::prev(after)->second;
    if (nearest == nullptr || step.pass() > nearest->pass()) {
      nearest = &step;
    }
  }
  return nearest;
}

ResumePoint SessionTimeline::pointAt(long pass) {
  const PackedPoint* nearest = nearestPoint(pass);
  if (nearest != nullptr && nearest->pass() == pass) {
    return nearest->unpack();
  }
  // Unshown, the run is about twice as fast, and up to a key poll it is the same run: the
  // screen, which it leaves out, is drawn again from the state at the point. Only its break
  // checks are fewer, and no run reaches a key poll with a break request pending.
  ReplayOptions options = session_;
  options.passes = pass;
  std::optional<ResumePoint> from;
  if (nearest != nullptr) {
    from = nearest->unpack();
  }
  StepPointTaker steps(*this, pass);
  PointCatcher catcher(pass, &steps);
  RunExtras extras;
  extras.showing = Showing::Nothing;
  extras.from = from ? &*from : nullptr;
  extras.taker = &catcher;
  extras.keys = keys_.get();
  runReplay(options, extras);
  if (!catcher.point()) {
    throw std::out_of_range("display pass " + std::to_string(pass) + " is not in the session");
  }
  return std::move(*catcher.point());
}

ReplayResult SessionTimeline::passAt(long pass) {
  const ResumePoint point = pointAt(pass);
  ReplayOptions options = session_;
  options.passes = pass;
  RunExtras extras;
  extras.from = &point;
  extras.keys = keys_.get();
  return runReplay(options, extras);
}

ResumePoint SessionTimeline::branchAt(long pass) {
  ResumePoint point = pointAt(pass);
  keys_->truncate(point.keysTaken);
  if (session_.interruptAfterPass >= pass) {
    session_.interruptAfterPass.reset();
  }
  session_.recordedEnd.reset();
  points_.dropAfter(pass);
  while (!stepPoints_.empty() && std::prev(stepPoints_.end())->first > pass) {
    stepPointBytes_ -= std::prev(stepPoints_.end())->second.bytes();
    stepPoints_.erase(std::prev(stepPoints_.end()));
  }
  lastPass_ = pass;
  return point;
}

std::size_t SessionTimeline::pointBytes() const {
  return points_.bytes() + stepPointBytes_;
}

}  // namespace ruitvlk::replay
