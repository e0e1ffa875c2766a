// The time line against straight runs: any pass it shows, any point it resumes from and any
// branch it makes are what a run of the same session from start-up gives.
#include "runs/session_timeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/headless_backend.h"
#include "runs/replay_run.h"
#include "session/session_file.h"
#include "session/session_recorder.h"
#include "tests/support/file_text.h"
#include "tests/support/replay_fixture.h"
#include "tests/support/temp_directory.h"

namespace ruitvlk::replay {
namespace {

using testing::headlessOptions;

// Points every few passes, and few enough kept that older ones are thinned out.
TimelineSettings smallSettings() {
  TimelineSettings settings;
  settings.passCost = 1;
  settings.spacing = {.recentStretch = 40, .recentGap = 5, .olderGap = 12, .budgetBytes = 60'000};
  settings.stepPointsEvery = 4;
  settings.stepPointsBudget = 30'000;
  // Two events in memory: the catch-ups read nearly all of them back from the key log's file.
  settings.keyMemoryBytes = 2 * KeyLog::kRecordBytes;
  return settings;
}

::testing::AssertionResult sameRun(const ReplayResult& got, const ReplayResult& expected) {
  if (got.end != expected.end || got.passes != expected.passes || got.sweeps != expected.sweeps) {
    return ::testing::AssertionFailure()
           << "end/passes/sweeps " << int(got.end) << "/" << got.passes << "/" << got.sweeps
           << ", expected " << int(expected.end) << "/" << expected.passes << "/"
           << expected.sweeps;
  }
  if (!(got.state.grid == expected.state.grid) || got.state.table != expected.state.table ||
      got.state.geval != expected.state.geval || got.state.startvul != expected.state.startvul ||
      got.state.liveColour != expected.state.liveColour) {
    return ::testing::AssertionFailure() << "the automaton state differs";
  }
  for (std::size_t i = 0; i < got.screen.pixels.size(); ++i) {
    if (got.screen.pixels[i] != expected.screen.pixels[i]) {
      return ::testing::AssertionFailure()
             << "pixel (" << i % kScreenWidth << ", " << i / kScreenWidth << ") is "
             << int(got.screen.pixels[i]) << ", expected " << int(expected.screen.pixels[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

ReplayResult straightRun(ReplayOptions options, long passes) {
  options.passes = passes;
  return runReplay(options);
}

ReplayResult resumedRun(const ReplayOptions& options, const ResumePoint& point) {
  RunExtras extras;
  extras.from = &point;
  return runReplay(options, extras);
}

struct Session {
  int build;
  std::string keys;
  long passes;
  std::optional<long> interruptAfter;
};

// Restarts, pauses (one ended by a key that also queues), table and case keys, several keys
// in one pass, and breaks by key and by signal, in both builds.
const Session kSessions[] = {
    {1, "3:e 5:1 8:+ 12:u 20:7 25:. 26:. 31:-", 60, {}},
    {2, "2:i 4:8 6:- 10:z 10:3 10:r 15:0 22:p 23:x 30:+ 33:+", 50, {}},
    {1, "1:r 2:3 3:p 4:x 5:5 9:y 14:. 29:break", 40, {}},
    {2, "4:t 7:. 9:p 9:a 18:break", 30, {}},
    {1, "2:z 6:2 11:.", 45, 37},
    {2, "5:u 8:p", 35, 21},
};

// Every pass shown, and every run resumed from a point, is the straight run's.
TEST(SessionTimeline, EveryPassAndEveryResumeIsTheStraightRunsThroughRestartsPausesAndBreaks) {
  for (const Session& s : kSessions) {
    SCOPED_TRACE(s.keys);
    ReplayOptions options = headlessOptions(s.keys, s.passes, s.build, "09:15:42.17");
    options.interruptAfterPass = s.interruptAfter;
    SessionTimeline timeline(options, smallSettings());
    const ReplayResult expected = straightRun(options, s.passes);
    EXPECT_TRUE(sameRun(timeline.follow(s.passes), expected));
    // Backwards, so that each pass is reached from points and left-behind points alike.
    for (long pass = timeline.lastPass(); pass >= 1; --pass) {
      ASSERT_TRUE(sameRun(timeline.passAt(pass), straightRun(options, pass))) << "pass " << pass;
    }
    EXPECT_GT(timeline.points().count(), 1u);
    EXPECT_LE(timeline.points().bytes(), 60'000u);
    for (long pass = 1; pass <= timeline.lastPass(); pass += 3) {
      const ResumePoint point = timeline.pointAt(pass);
      EXPECT_EQ(point.at.pass, pass);
      ASSERT_TRUE(sameRun(resumedRun(options, point), expected)) << "from " << pass;
    }
  }
}

// A branch keeps what came before its pass, and the keys typed after it replay the branched
// run exactly: the session up to the branch and the new keys, run in one go.
TEST(SessionTimeline, ABranchWithNewKeysIsTheStraightRunOfTheBranchedSession) {
  std::mt19937 random(2026);
  const std::string keys = "u+.ip9zr12345678-";
  for (int round = 0; round < 12; ++round) {
    const int build = 1 + round % 2;
    std::string script;
    for (long pass = 1; pass <= 60; ++pass) {
      if (random() % 4 == 0) {
        script += std::to_string(pass) + ":" + keys[random() % keys.size()] + " ";
      }
    }
    SCOPED_TRACE(script);
    const ReplayOptions options = headlessOptions(script, 60, build, "06:00:00.00");
    SessionTimeline timeline(options, smallSettings());
    timeline.follow(60);
    const long at = 1 + static_cast<long>(random() % static_cast<unsigned>(timeline.lastPass()));
    const ResumePoint point = timeline.branchAt(at);
    EXPECT_EQ(timeline.lastPass(), at);

    ReplayOptions branched = timeline.startOptions();
    branched.keys = timeline.keys().read(0, timeline.keys().size());
    for (long pass = at; pass < at + 30; pass += 4) {
      const ScriptedKey key{pass, keyEvent(std::string(1, keys[random() % keys.size()]))};
      branched.keys.push_back(key);
      timeline.addKey(key);
    }
    branched.passes = at + 30;
    const ReplayResult expected = runReplay(branched);
    ASSERT_TRUE(sameRun(resumedRun(branched, point), expected)) << "branch at " << at;
    // The time line goes on as the branched session, its old points after the branch gone.
    ASSERT_TRUE(sameRun(timeline.follow(at + 30), expected));
    // A pause after the last key ends the run early.
    const long last = timeline.lastPass();
    for (long pass : {last, std::min(at + 17, last), std::min(at + 1, last), at, (at + 1) / 2}) {
      ASSERT_TRUE(sameRun(timeline.passAt(pass), straightRun(branched, pass))) << "pass " << pass;
    }
  }
}

// A branch writes the session file anew from the time line's events, read back from the key
// log's file; when they cannot be read, the file stays as it was.
TEST(SessionTimeline, ABranchRewritesTheSessionFromItsKeysOnFileOrLeavesTheFileAsItWas) {
  const testing::TempDirectory folder("timeline-rewrite");
  const std::string path = folder.file("session");
  const ReplayOptions options =
      headlessOptions("2:e 3:p 3:x 5:3 8:+ 9:u 12:. 15:7 18:z 21:-", 30, 1, "06:00:00.00");
  SessionTimeline timeline(options, smallSettings());
  timeline.follow(30);
  const ResumePoint point = timeline.branchAt(16);
  ScriptedKeySource none;
  std::string error;
  const auto recorder = SessionRecorder::create(path, true, none, "test", error);
  ASSERT_TRUE(recorder) << error;
  recorder->start(options.build, *options.clockMicroseconds, !options.redirected);
  const auto kept = [&timeline](const auto& each) { timeline.keys().forEach(each); };
  ASSERT_TRUE(recorder->restartFrom(16, kept, error)) << error;

  std::ifstream in(path);
  const auto parsed = parseSession(in);
  ASSERT_TRUE(std::holds_alternative<ruitvlk::Session>(parsed)) << std::get<std::string>(parsed);
  ReplayOptions rewritten;
  takeSession(std::get<ruitvlk::Session>(parsed), rewritten);
  // The events taken before pass 16's key poll, and the same run up to there.
  EXPECT_EQ(rewritten.keys.size(), point.keysTaken);
  EXPECT_TRUE(sameRun(straightRun(rewritten, 16), straightRun(options, 16)));

  const std::string before = testing::readFile(path);
  const auto unreadable = [](const auto&) { throw KeyLogError("the keys are gone"); };
  EXPECT_FALSE(recorder->restartFrom(10, unreadable, error));
  EXPECT_NE(error.find("the keys are gone"), std::string::npos) << error;
  EXPECT_EQ(testing::readFile(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace ruitvlk::replay
