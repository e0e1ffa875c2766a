// A run recorded as the window records it, then played back from its session file by the
// replay tool's own run: the two end alike, cell for cell and pixel for pixel.
#include "session/session_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "builds/clock.h"
#include "runs/headless_console.h"
#include "runs/replay_run.h"
#include "session/clock_text.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_directory.h"

namespace ruitvlk {
namespace {

const std::int64_t kClock = *parseClock("17:03:41.20");

// A keyboard as the window's behaves: the keys of a pass can be read from its key poll on, and
// a wait takes one batch as the window's event queue hands it over: the first event ends the
// wait, the others are read right after it.
class WindowLikeKeys final : public KeySource {
 public:
  std::map<long, std::vector<KeyEvent>> keysAtPass;
  std::deque<std::vector<KeyEvent>> waitBatches;

  void reach(long pass) {
    for (KeyEvent& event : keysAtPass[pass]) {
      readable_.push_back(std::move(event));
    }
  }
  std::optional<KeyEvent> nextEvent() override {
    if (readable_.empty()) {
      return std::nullopt;
    }
    KeyEvent event = readable_.front();
    readable_.pop_front();
    return event;
  }
  std::optional<KeyEvent> waitEvent() override {
    if (!readable_.empty()) {
      return nextEvent();
    }
    if (waitBatches.empty()) {
      return std::nullopt;
    }
    std::vector<KeyEvent> batch = std::move(waitBatches.front());
    waitBatches.pop_front();
    readable_.insert(readable_.end(), batch.begin() + 1, batch.end());
    return batch.front();
  }

 private:
  std::deque<KeyEvent> readable_;
};

struct Scenario {
  const char* name;
  int build;
  WindowLikeKeys keys;
  // A break request by signal once this many sweeps have run (0: none).
  long interruptAfterSweep = 0;
  // A break request by signal just before the key poll of this pass (0: none).
  long interruptAtKeyPoll = 0;
  long lastPass;
  // A break request by signal during the start-up, before the first pass ends.
  bool interruptAtStart = false;
};

struct Recording {
  Automaton state;
  Framebuffer screen;
  EndReason end = EndReason::Script;
  long passes = 0;
};

class RecordedRun final : public CycleObserver {
 public:
  RecordedRun(SessionRecorder& recorder, Scenario& scenario, BreakRequest& breakRequest,
              Recording& run)
      : recorder_(recorder), scenario_(scenario), breakRequest_(breakRequest), run_(run) {}
  void beforeKeyPoll(long pass) override {
    run_.passes = pass;
    recorder_.beforeKeyPoll(pass);
    scenario_.keys.reach(pass);
    if (pass == scenario_.interruptAtKeyPoll) {
      breakRequest_.set();
    }
  }
  void afterPass(long pass) override {
    recorder_.afterPass(pass);
    if (pass >= scenario_.lastPass) {
      throw ProgramEnd{EndReason::Script};
    }
  }
  void afterSweep(long sweeps) override {
    if (sweeps == scenario_.interruptAfterSweep) {
      breakRequest_.set();
    }
  }

 private:
  SessionRecorder& recorder_;
  Scenario& scenario_;
  BreakRequest& breakRequest_;
  Recording& run_;
};

Recording recordRun(Scenario& scenario, const std::string& path) {
  std::string error;
  auto recorder = SessionRecorder::create(path, /*overwrite=*/true, scenario.keys, "test", error);
  EXPECT_TRUE(recorder) << error;
  recorder->start(scenario.build, kClock, false);
  HeadlessConsole headless({scenario.build, fixedTimeOfDay(kClock), true, nullptr, recorder.get()});
  Console& console = headless.console();
  if (scenario.interruptAtStart) {
    headless.breakRequest().set();
  }
  Recording run;
  RecordedRun observer(*recorder, scenario, headless.breakRequest(), run);
  try {
    runProgram(console, run.state, observer);
  } catch (const ProgramEnd& end) {
    run.end = end.reason;
    recorder->finish(end.reason);
  }
  run.screen = console.screen().framebuffer();
  return run;
}

using testing::readFile;

std::vector<Scenario> scenarios() {
  std::vector<Scenario> all;
  {
    // Shift and "A" come together while paused: Shift ends the pause and "A" is the key
    // thrown away after it. "8" and "p" wait together, so pass 9 pauses; "x" ends that pause
    // with "2" behind it, which acts in the pass after.
    Scenario s{"pauses ended by key batches, restarts", 1, {}, 0, 0, 24};
    s.keys.keysAtPass = {{3, {keyEvent("e")}},
                         {5, {keyEvent("p")}},
                         {8, {keyEvent("8"), keyEvent("p")}},
                         {12, {keyEvent("+")}},
                         {15, {keyEvent("."), keyEvent("3")}},
                         {17, {modifierEvent(), keyEvent("p")}}};
    s.keys.waitBatches = {
        {modifierEvent(), keyEvent("A")}, {keyEvent("x"), keyEvent("2")}, {keyEvent("t")}};
    all.push_back(std::move(s));
  }
  {
    Scenario s{"the second build and a break by signal during a sweep", 2, {}, 6, 0, 40};
    s.keys.keysAtPass = {{2, {keyEvent("z"), keyEvent("8")}}, {4, {keyEvent(".")}}};
    all.push_back(std::move(s));
  }
  {
    // Ctrl+Break with no key waiting: the first build stops in the sweep after the pass.
    Scenario s{"a break key with no key queued", 1, {}, 0, 0, 40};
    s.keys.keysAtPass = {{2, {keyEvent("y")}}, {4, {breakEvent()}}};
    all.push_back(std::move(s));
  }
  {
    Scenario s{"the window closed during a pause", 2, {}, 0, 0, 40};
    s.keys.keysAtPass = {{3, {keyEvent("i"), keyEvent("p")}}};
    s.keys.waitBatches = {{closeEvent()}};
    all.push_back(std::move(s));
  }
  for (const int build : {1, 2}) {
    // The signal stops the key poll of pass 5 as it takes "p": no pause, and the keys typed
    // then are dropped.
    Scenario s{"a break by signal at a key poll with keys waiting", build, {}, 0, 5, 40};
    s.keys.keysAtPass = {{2, {keyEvent("r")}}, {5, {keyEvent("p"), keyEvent("3")}}};
    all.push_back(std::move(s));
  }
  for (const int build : {1, 2}) {
    // Ctrl+C in the terminal before the first pass ends: the start-up stops.
    Scenario s{"a break by signal during the start-up", build, {}, 0, 0, 40, true};
    s.keys.keysAtPass = {{1, {keyEvent("a")}}};
    all.push_back(std::move(s));
  }
  return all;
}

TEST(SessionRecorder, ARecordedRunPlaysBackToTheSameStateGridAndScreen) {
  const testing::TempDirectory directory("ruitvlk-session");
  for (Scenario& scenario : scenarios()) {
    SCOPED_TRACE(scenario.name);
    const std::string path = directory.file("session.txt");
    const Recording recorded = recordRun(scenario, path);
    const std::string session = readFile(path);
    auto options = replay::parseReplayOptions({"--session", path});
    ASSERT_TRUE(std::holds_alternative<replay::ReplayOptions>(options))
        << std::get<std::string>(options) << "\n"
        << session;
    const replay::ReplayResult replayed =
        replay::runReplay(std::get<replay::ReplayOptions>(options));
    EXPECT_EQ(replayed.end, recorded.end) << session;
    EXPECT_EQ(replayed.passes, recorded.passes) << session;
    EXPECT_TRUE(replayed.state.grid == recorded.state.grid) << session;
    EXPECT_EQ(replayed.state.geval, recorded.state.geval) << session;
    EXPECT_EQ(replayed.state.startvul, recorded.state.startvul) << session;
    EXPECT_TRUE(replayed.screen == recorded.screen) << session;
  }
}

TEST(SessionRecorder, WritesEachEventWithItsPassAndMoment) {
  const testing::TempDirectory directory("ruitvlk-session");
  Scenario scenario = std::move(scenarios().front());
  const std::string path = directory.file("session.txt");
  recordRun(scenario, path);
  EXPECT_EQ(readFile(path),
            "ruitvlk-session 1\nbuild 1\nclock 17:03:41.20\nterminal no\n"
            "key 3:e\nkey 5:p\nwait 5:shift\nresumed 5:A\nkey 8:8\nkey 8:p\nwait 9:x\n"
            "resumed 9:2\nkey 12:+\nkey 15:.\nkey 15:3\nkey 17:p\nwait 17:t\nend 24 script\n");
}

TEST(SessionRecorder, ABreakBySignalIsWrittenAfterThePassItCameIn) {
  const testing::TempDirectory directory("ruitvlk-session");
  std::vector<Scenario> all = scenarios();
  const struct {
    std::size_t scenario;
    const char* ending;
  } cases[] = {
      {1, "sigint 7\nend 7 break\n"},
      // Before any pass: after "pass 0", and the start-up's last pass is 0.
      {all.size() - 1, "terminal no\nsigint 0\nend 0 break\n"},
  };
  for (const auto& c : cases) {
    Scenario scenario = std::move(all[c.scenario]);
    SCOPED_TRACE(scenario.name);
    const std::string path = directory.file("session.txt");
    const Recording run = recordRun(scenario, path);
    EXPECT_EQ(run.end, EndReason::Break);
    const std::string session = readFile(path);
    EXPECT_TRUE(session.ends_with(c.ending)) << session;
  }
}

TEST(SessionRecorder, AnExistingFileIsKeptUnlessOverwritingIsAskedFor) {
  const testing::TempDirectory directory("ruitvlk-session");
  const std::string path = directory.file("keep.txt");
  std::ofstream(path) << "precious\n";
  WindowLikeKeys keys;
  std::string error;
  EXPECT_FALSE(SessionRecorder::create(path, /*overwrite=*/false, keys, "test", error));
  EXPECT_EQ(error, path + " exists; give --overwrite to record over it");
  EXPECT_EQ(readFile(path), "precious\n");
  const auto recorder = SessionRecorder::create(path, /*overwrite=*/true, keys, "test", error);
  ASSERT_TRUE(recorder) << error;
  EXPECT_EQ(readFile(path), "");
}

TEST(SessionRecorder, AFailedWriteIsSaidOnceAndRemembered) {
  // Every write to /dev/full fails as on a full disk.
  WindowLikeKeys keys;
  std::string error;
  const auto recorder =
      SessionRecorder::create("/dev/full", /*overwrite=*/true, keys, "ruitvlk", error);
  ASSERT_TRUE(recorder) << error;
  EXPECT_FALSE(recorder->failed());
  ::testing::internal::CaptureStderr();
  recorder->start(1, kClock, false);
  recorder->beforeKeyPoll(1);
  recorder->afterPass(1);
  recorder->finish(EndReason::Quit);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ruitvlk: cannot write the session to /dev/full: No space left on device; "
            "recording stops\n");
  EXPECT_TRUE(recorder->failed());
}

}  // namespace
}  // namespace ruitvlk
