#include "web/page_runs.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "builds/build_parts.h"
#include "builds/start_up_clock.h"
#include "console/console.h"
#include "program/program_cycle.h"
#include "runs/held_run.h"
#include "runs/live_run_observer.h"
#include "session/session_recorder.h"
#include "web/web_display.h"

namespace ruitvlk {

replay::ReplayResult runLive(int build, WebSession& session, ResumedSession* start) {
  // The one reading of the time of day seeds the random source and goes into the session.
  StartUpClock clock;
  const BuildParts parts = makeBuild(build, {[&clock] { return clock.microseconds(); }, {}});
  WebDisplay display(session.frames());
  session.frames().startRun();
  session.pace().restart();
  session.keys().open();
  // The page's session is made from the time line's events when it is saved: the recorder
  // only follows the moments, for the session's start and end lines.
  const std::unique_ptr<SessionRecorder> recording = SessionRecorder::withoutFile(session.keys());
  SessionRecorder& recorder = *recording;
  std::unique_ptr<replay::SessionTimeline> timeline;
  // The page is the program's terminal (the first build's break asks for a key there),
  // unless the session it goes on with says otherwise.
  bool terminal = true;
  if (start != nullptr) {
    timeline = std::move(start->timeline);
    terminal = start->terminal;
    recorder.goOnWith(start->startLines);
  } else {
    recorder.start(build, clock.microseconds(), terminal);
    replay::ReplayOptions started;
    started.build = build;
    started.clockMicroseconds = clock.microseconds();
    started.redirected = !terminal;
    timeline = std::make_unique<replay::SessionTimeline>(started);
  }
  session.beginSession(recorder.startLines(), timeline->sharedKeys());
  recorder.listen([&timeline](const ScriptedKey& key) { timeline->addKey(key); });
  const auto console = std::make_unique<Console>(
      parts.consoleParts(display, recorder, session.breakRequest(), /*redirected=*/!terminal));
  // The page's own pace control sets the pace; the hold tells the page where it stands, which
  // the page shows in words of its own.
  const HeldRun* heldRun = nullptr;
  HeldRun held({*timeline, session.keys(), display,
                [&session, &timeline, &heldRun](const std::string&) {
                  const long at = heldRun != nullptr ? heldRun->heldPass().value_or(0) : 0;
                  session.showTime(at, timeline->lastPass());
                },
                [](std::optional<int>) {}},
               Pace(std::nullopt));
  heldRun = &held;
  session.keys().takeTimeKeys([&] { held.keyInPause(console->screen().framebuffer()); });
  replay::ReplayResult result;
  // The page's pace waits before the hold, which then shows each pass for its whole turn.
  LiveRunObserver observer(
      {held, recorder, *timeline, *console, result.state, *parts.random, session.breakRequest()},
      [&session](long) { session.pace().awaitTurn(); });
  std::optional<replay::ResumePoint> from;
  // The run goes on from an earlier key poll, as if it had been there all along, and the
  // session becomes the one up to there.
  auto goOnFrom = [&](replay::ResumePoint point) {
    from = std::move(point);
    replay::restorePoint(*from, *console, result.state, *parts.random);
    observer.resumeFrom(*from);
    session.frames().startRun(from->at.pass);
    std::string ignored;
    recorder.restartFrom(
        from->at.pass, [&](const auto& each) { timeline->keys().forEach(each); }, ignored);
  };
  if (start != nullptr) {
    goOnFrom(std::move(start->point));
  }
  for (;;) {
    try {
      replay::runToEnd(*console, observer, Showing::Screen, result, from ? &*from : nullptr);
      break;
    } catch (BranchRequest& branch) {
      goOnFrom(std::move(branch.point));
    }
  }
  result.passes = observer.passes();
  result.sweeps = observer.sweeps();
  session.endSession(recorder.endLines(result.end));
  session.showTime(0, timeline->lastPass());
  session.keys().close();
  return result;
}

std::variant<ResumedSession, std::string> liveStart(const replay::ReplayOptions& options,
                                                    std::optional<long> upTo,
                                                    const std::string& sessionPath) {
  constexpr const char* kName = "ruitvlk-web";
  if (!sessionPath.empty()) {
    return resumeSession(sessionPath, options.build, kName, upTo);
  }
  replay::ReplayOptions script = options;
  if (!script.clockMicroseconds && !script.ticks) {
    script.clockMicroseconds = StartUpClock().microseconds();
  }
  long last = 1;
  for (const ScriptedKey& key : script.keys) {
    last = std::max(last, key.pass + 1);
  }
  return resumeScript(script, upTo.value_or(last), kName);
}

replay::ReplayResult runFixed(const replay::ReplayOptions& options, WebSession& session) {
  WebDisplay display(session.frames());
  session.frames().startRun();
  session.pace().restart();
  session.beginSession();
  replay::RunExtras extras;
  extras.display = &display;
  extras.watcher = [&session](long, const Automaton&, const Framebuffer&) {
    session.pace().awaitTurn();
  };
  return replay::runReplay(options, extras);
}

}  // namespace ruitvlk
