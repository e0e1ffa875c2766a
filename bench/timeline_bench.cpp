// ruitvlk-timeline-bench: how fast the time line of a session shows an earlier pass, scrubs
// pass by pass, and what its points and its keys cost the run and keep in memory. A plain program
// that prints its figures; each run plays real sessions headless, flat out, on this machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runs/key_log.h"
#include "runs/point_store.h"
#include "runs/replay_keys.h"
#include "runs/replay_run.h"
#include "runs/session_timeline.h"
#include "session/key_tokens.h"

namespace ruitvlk::replay {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The first build from noon: the default rule, busy all along. With `allOn`, every table
// entry is switched On in the first passes, so that the grid holds the most colours.
ReplayOptions session(bool allOn) {
  ReplayOptions options;
  options.clockMicroseconds = 12LL * 3600 * 1'000'000;
  if (allOn) {
    long pass = 1;
    for (char key : std::string("0134578")) {
      options.keys.push_back({pass++, keyEvent(std::string(1, key))});
    }
  }
  return options;
}

// Passes a second of the plain run, of the same run feeding a time line at every key poll as
// the window's run does with no hold pressed, and of a catch-up (unshown): the medians of
// nine turns taken in alternation, so that the machine's drift slows all alike, and the
// median of the turns' own ratios.
void runCost(long passes) {
  ReplayOptions options = session(false);
  options.passes = passes;
  std::vector<double> plain;
  std::vector<double> fed;
  std::vector<double> catchUp;
  std::vector<double> ratio;
  std::size_t points = 0;
  for (int turn = 0; turn < 9; ++turn) {
    auto start = Clock::now();
    runReplay(options);
    plain.push_back(secondsSince(start));
    SessionTimeline timeline(options);
    start = Clock::now();
    timeline.follow(passes);
    fed.push_back(secondsSince(start));
    ratio.push_back(fed.back() / plain.back());
    points = timeline.points().count();
    RunExtras unshown;
    unshown.showing = Showing::Nothing;
    start = Clock::now();
    runReplay(options, unshown);
    catchUp.push_back(secondsSince(start));
  }
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  std::printf(
      "run, %ld passes: plain %.0f passes/s, feeding the time line %.0f passes/s "
      "(%zu points; each turn's time %+.1f %% of the plain one's, median); a catch-up "
      "(unshown) %.0f passes/s\n",
      passes, static_cast<double>(passes) / median(plain),
      static_cast<double>(passes) / median(fed), points, 100 * (median(ratio) - 1),
      static_cast<double>(passes) / median(catchUp));
}

struct Jumps {
  double mean = 0;
  double worst = 0;
};

// Jumps to passes drawn at random from the session, each with no catch-up's points left.
Jumps jumps(const ReplayOptions& options, long passes, const PointSpacing& spacing, int count) {
  TimelineSettings settings;
  settings.spacing = spacing;
  settings.stepPointsBudget = 0;
  SessionTimeline timeline(options, settings);
  timeline.follow(passes);
  std::mt19937 random(7);
  Jumps result;
  for (int i = 0; i < count; ++i) {
    const long pass = 1 + static_cast<long>(random() % static_cast<unsigned>(timeline.lastPass()));
    const auto start = Clock::now();
    timeline.passAt(pass);
    const double seconds = secondsSince(start);
    result.mean += seconds / count;
    result.worst = std::max(result.worst, seconds);
  }
  return result;
}

// Steps back from the live end, by 1 and by 100 passes, as a held key does.
void scrub(long passes) {
  SessionTimeline timeline(session(false));
  timeline.follow(passes);
  for (long step : {1L, 100L}) {
    long pass = timeline.lastPass();
    const int steps = 300;
    const auto start = Clock::now();
    for (int i = 0; i < steps && pass > step; ++i) {
      pass -= step;
      timeline.passAt(pass);
    }
    std::printf("scrubbing back by %ld: %.0f passes shown a second\n", step,
                steps / secondsSince(start));
  }
}

// The points kept over one, two and four hours of running, one offered every recent gap of run
// time, each the state of a real pass.
void memory(bool allOn) {
  const PointSpacing spacing;
  PointStore store(spacing);
  ReplayOptions options = session(allOn);
  const long offered = static_cast<long>(4 * 3600 / spacing.recentGap);
  options.passes = offered;
  class Feeder final : public ResumePointTaker {
   public:
    Feeder(PointStore& store, double gap, long hour) : store_(store), gap_(gap), hour_(hour) {}
    bool wants(long /*pass*/) override { return true; }
    void take(const ResumePoint& point) override {
      // A hair over the gap apart, so that rounding leaves out none of them.
      store_.add(point, gap_ * 1.000001 * static_cast<double>(point.at.pass));
      most_ = std::max(most_, store_.bytes());
      if (point.at.pass % hour_ == 0) {
        std::printf("  after %ld h: %.1f MB in %zu points\n", point.at.pass / hour_,
                    static_cast<double>(store_.bytes()) / 1e6, store_.count());
      }
    }
    std::size_t most() const { return most_; }

   private:
    PointStore& store_;
    double gap_;
    long hour_;
    std::size_t most_ = 0;
  } feeder(store, spacing.recentGap, offered / 4);
  RunExtras extras;
  extras.showing = Showing::Nothing;
  extras.taker = &feeder;
  std::printf("points of %s:\n",
              allOn ? "every table entry On (4 bits a cell)" : "the default rule (2 bits a cell)");
  runReplay(options, extras);
  std::printf("  at most %.1f MB (budget %.1f MB); gaps now %.2f s recent, %.1f s older\n",
              static_cast<double>(feeder.most()) / 1e6,
              static_cast<double>(spacing.budgetBytes) / 1e6, store.recentGap(), store.olderGap());
}

// The key events of a long session, 30 a second of the run's time: what the time line keeps
// of them in memory and on file after each hour, against a plain list of the same events.
void keyMemory(int hours) {
  constexpr long kKeysAnHour = 30L * 3600;
  KeyLog log;
  std::printf("keys, 30 a second (a key held down), over %d hours:\n", hours);
  const auto start = Clock::now();
  for (long i = 0; i < kKeysAnHour * hours; ++i) {
    log.push({1 + i * 800 / 30, keyEvent(std::string(1, "azertyui0123"[i % 12]))});
    if ((i + 1) % kKeysAnHour == 0) {
      const long hour = (i + 1) / kKeysAnHour;
      if (hour == 1 || hour == 2 || hour == 5 || hour % 10 == 0) {
        std::printf(
            "  after %2ld h: %.2f MB in memory, %5.1f MB on file (a list of them: %.1f MB)\n", hour,
            static_cast<double>(log.memoryBytes()) / 1e6,
            static_cast<double>(log.fileBytes()) / 1e6,
            static_cast<double>((i + 1) * static_cast<long>(sizeof(ScriptedKey))) / 1e6);
      }
    }
  }
  const double pushSeconds = secondsSince(start);
  // A catch-up reads its stretch of keys from a point's count on: near the start, the middle
  // and the end.
  for (const double at : {0.01, 0.5, 0.99}) {
    const auto from = static_cast<std::size_t>(at * static_cast<double>(log.size()));
    const auto begun = Clock::now();
    KeyLog::Reader reader(log, from);
    for (int i = 0; i < 36'000 && reader.peek() != nullptr; ++i) {
      reader.advance();
    }
    std::printf("  reading 20 minutes of them from %2.0f %% of the session: %.2f ms\n", 100 * at,
                1e3 * secondsSince(begun));
  }
  std::printf("  each push %.0f ns on average, spills to the file included\n",
              1e9 * pushSeconds / static_cast<double>(log.size()));
}

// A session with a key every 8 passes (about 3,000 a second flat out, a hundred times a
// person's fastest), its time line with the older points' spacing throughout, so that each
// catch-up is long and reads many keys: how soon a pass near the start, the middle and the
// end of it is shown with its keys in memory and with nearly all of them on file. The two
// time lines take turns, so that the machine's drift slows both alike.
void keysOnFile(long passes) {
  ReplayOptions options = session(false);
  for (long pass = 8; pass <= passes; pass += 8) {
    options.keys.push_back({pass, keyEvent(std::string(1, "azertyui0123"[pass / 8 % 12]))});
  }
  std::printf(
      "a session of %ld passes and %zu keys, older points' spacing; reaching a pass near the "
      "start, the middle and the end (mean of 3):\n",
      passes, options.keys.size());
  auto timelineOf = [&](std::size_t keyMemory) {
    TimelineSettings settings;
    settings.spacing.recentStretch = 0;
    // Each pass counted as one of a flat-out run, so that both keep the same points.
    settings.passCost = 1.0 / 25'000;
    settings.stepPointsBudget = 0;
    settings.keyMemoryBytes = keyMemory;
    auto timeline = std::make_unique<SessionTimeline>(options, settings);
    timeline->follow(passes);
    return timeline;
  };
  const std::unique_ptr<SessionTimeline> timelines[] = {timelineOf(std::size_t{1} << 30),
                                                        timelineOf(4096)};
  // Three rounds of the three jumps, each from the time line's own points: the one point a
  // catch-up leaves behind within a budget of none lies far from the next jump.
  const double fractions[] = {0.01, 0.5, 0.99};
  double seconds[2][3] = {};
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3; ++i) {
      for (int t = 0; t < 2; ++t) {
        const auto start = Clock::now();
        timelines[t]->passAt(static_cast<long>(fractions[i] * static_cast<double>(passes)) - round);
        seconds[t][i] += secondsSince(start) / 3;
      }
    }
  }
  for (int t = 0; t < 2; ++t) {
    std::printf(
        "  keys %s (%.2f MB in memory, %.2f MB on file):", t == 0 ? "in memory" : "on file  ",
        static_cast<double>(timelines[t]->keys().memoryBytes()) / 1e6,
        static_cast<double>(timelines[t]->keys().fileBytes()) / 1e6);
    for (int i = 0; i < 3; ++i) {
      std::printf(" %2.0f %%: %.0f ms", 100 * fractions[i], 1e3 * seconds[t][i]);
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace ruitvlk::replay

int main(int argc, char** argv) {
  using namespace ruitvlk::replay;
  // The sessions' length in passes: about 10 s of running at full speed by default.
  const long passes = argc > 1 ? std::stol(argv[1]) : 240'000;
  runCost(passes / 6);

  const ReplayOptions busy = session(false);
  const Jumps recent = jumps(busy, passes, {}, 40);
  std::printf("jump to a pass of the last ten minutes: mean %.1f ms, worst %.1f ms (goal 50)\n",
              1e3 * recent.mean, 1e3 * recent.worst);
  // With no recent stretch every point is an older one, as over the first 50 minutes of an
  // hour's session.
  PointSpacing older;
  older.recentStretch = 0;
  const Jumps early = jumps(busy, passes, older, 12);
  std::printf("jump to a pass older than ten minutes: mean %.0f ms, worst %.0f ms (goal 1000)\n",
              1e3 * early.mean, 1e3 * early.worst);
  scrub(passes);
  memory(false);
  memory(true);
  keyMemory(10);
  keysOnFile(passes);
  return 0;
}
