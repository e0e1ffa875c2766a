#include "web/page_runs.h"

#include <memory>

#include "builds/build_parts.h"
#include "builds/start_up_clock.h"
#include "console/console.h"
#include "program/program_cycle.h"
#include "session/session_recorder.h"
#include "web/web_display.h"

namespace ruitvlk {
namespace {

// What the page adds to a live run: the pace, the session written down, and the counts it
// reports at the end.
class LiveObserver final : public CycleObserver {
 public:
  LiveObserver(PagePace& pace, SessionRecorder& recorder, replay::ReplayResult& result)
      : pace_(pace), recorder_(recorder), result_(result) {}
  void beforeKeyPoll(long pass) override {
    pace_.awaitTurn();
    recorder_.beforeKeyPoll(pass);
    result_.passes = pass;
  }
  void afterPass(long pass) override { recorder_.afterPass(pass); }
  void afterSweep(long sweeps) override { result_.sweeps = sweeps; }

 private:
  PagePace& pace_;
  SessionRecorder& recorder_;
  replay::ReplayResult& result_;
};

}  // namespace

replay::ReplayResult runLive(int build, WebSession& session) {
  // The one reading of the time of day seeds the random source and goes into the session.
  StartUpClock clock;
  const BuildParts parts = makeBuild(build, {[&clock] { return clock.microseconds(); }, {}});
  WebDisplay display(session.frames());
  session.frames().startRun();
  session.pace().restart();
  session.beginSession();
  session.keys().open();
  SessionRecorder recorder(session.keys(), [&session](const std::string& lines) {
    session.recordSession(lines);
    return true;
  });
  // The page is the program's terminal: the first build's break asks for a key there.
  recorder.start(build, clock.microseconds(), /*terminal=*/true);
  const auto console = std::make_unique<Console>(
      parts.consoleParts(display, recorder, session.breakRequest(), /*redirected=*/false));
  replay::ReplayResult result;
  LiveObserver observer(session.pace(), recorder, result);
  replay::runToEnd(*console, observer, Showing::Screen, result);
  recorder.finish(result.end);
  session.keys().close();
  return result;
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
