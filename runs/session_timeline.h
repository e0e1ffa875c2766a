// The time line of a session: the exact state of the program at any display pass of it,
// screen included, found again from the resume points kept along the way by a catch-up from
// the nearest one. A run feeds it as it goes (or it plays a whole recorded session itself);
// it can then show any pass, hand out the point to resume from, and forget everything after
// a pass to branch there. It knows nothing of windows: front ends drive it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "runs/key_log.h"
#include "runs/packed_point.h"
#include "runs/point_store.h"
#include "runs/replay_options.h"
#include "runs/replay_run.h"

namespace ruitvlk::replay {

struct TimelineSettings {
  PointSpacing spacing;
  // What one display pass counts for in the run's time; measured (seconds spent, each pass
  // counted for at most kMaxPassSeconds, so that pauses, holds and the pace do not count)
  // when unset. Tests set it to place points by passes alone.
  std::optional<double> passCost;
  // Catch-ups leave points behind them every this many passes, kept in this much memory, so
  // that stepping back pass by pass catches up over a few passes only.
  long stepPointsEvery = 64;
  std::size_t stepPointsBudget = std::size_t{8} << 20;
  // The newest key events are kept in this much memory, the older ones on file.
  std::size_t keyMemoryBytes = KeyLog::kDefaultMemoryBytes;
};

class SessionTimeline {
 public:
  // The longest a pass counts for in the measured time.
  static constexpr double kMaxPassSeconds = 0.002;

  // `session`: the build, its clock, whether on a terminal, the key events so far and a
  // break by signal, as a session file gives them; its pass count is not used. Its key
  // events go into the time line's key log.
  explicit SessionTimeline(ReplayOptions session, TimelineSettings settings = {});

  // Plays the session on from the last pass reached (from start-up the first time) to its end
  // or to display pass `passes`, keeping points on the way, and tells `reached` of each key
  // poll when given. Unshown it is faster, and the result's screen stays blank.
  ReplayResult follow(long passes, Showing showing = Showing::Screen,
                      const std::function<void(long pass)>& reached = {});

  // A run that feeds the time line as it goes: each key event as the program takes it (in
  // pass and moment order), and each key poll, with the point of it made on demand.
  void addKey(const ScriptedKey& key);
  void reachKeyPoll(long pass, const std::function<ResumePoint()>& point);

  // The last display pass reached so far.
  long lastPass() const { return lastPass_; }
  // Display pass `pass` (1 to lastPass()) as `ruitvlk-replay --passes pass` leaves it: the
  // screen, the state and how the run ends there.
  ReplayResult passAt(long pass);
  // The point at the key poll of display pass `pass` (1 to lastPass()), caught up to from
  // the nearest point kept before it. std::out_of_range for a pass the session never reaches.
  ResumePoint pointAt(long pass);
  // Forgets everything after the key poll of `pass` (events not taken by then, points after
  // it), so that a run resumed from pointAt(pass) goes on as this session; returns that point.
  ResumePoint branchAt(long pass);

  // The session's options without its key events: the build, its clock, whether on a
  // terminal, a break by signal. With keys(), they replay the session to pass lastPass().
  const ReplayOptions& startOptions() const { return session_; }
  // The session's key events so far, in taking order.
  const KeyLog& keys() const { return *keys_; }
  // The same, for a reader that outlives the time line (the page's session download).
  std::shared_ptr<const KeyLog> sharedKeys() const { return keys_; }
  // The memory that the points take.
  std::size_t pointBytes() const;
  const PointStore& points() const { return points_; }

 private:
  class FollowTaker;
  class StepPointTaker;
  const PackedPoint* nearestPoint(long pass) const;
  // The run's time advanced by one pass.
  double passTime();

  // Without keys: they are in keys_.
  ReplayOptions session_;
  std::shared_ptr<KeyLog> keys_;
  TimelineSettings settings_;
  PointStore points_;
  // Points that catch-ups left behind, by pass, and the memory they take.
  std::map<long, PackedPoint> stepPoints_;
  std::size_t stepPointBytes_ = 0;
  long lastPass_ = 0;
  double time_ = 0;
  std::optional<double> lastPollSeconds_;
};

}  // namespace ruitvlk::replay
