#include "web/page_runs.h"

#include <memory>

#include "builds/build_parts.h"
#include "builds/clock.h"
#include "console/console.h"
#include "program/program_cycle.h"
#include "web/web_display.h"

namespace ruitvlk {
namespace {

// Counts what the page reports at the end.
class PassCounter final : public CycleObserver {
 public:
  explicit PassCounter(replay::ReplayResult& result) : result_(result) {}
  void beforeKeyPoll(long pass) override { result_.passes = pass; }
  void afterSweep(long sweeps) override { result_.sweeps = sweeps; }

 private:
  replay::ReplayResult& result_;
};

}  // namespace

replay::ReplayResult runLive(int build, WebSession& session) {
  const BuildParts parts = makeBuild(build, {localMicrosecondsSinceMidnight, {}});
  WebDisplay display(session.frames());
  session.keys().open();
  // The page is the program's terminal: the first build's break asks for a key there.
  const auto console = std::make_unique<Console>(
      parts.consoleParts(display, session.keys(), session.breakRequest(), /*redirected=*/false));
  replay::ReplayResult result;
  PassCounter counter(result);
  replay::runToEnd(*console, counter, Showing::Screen, result);
  session.keys().close();
  return result;
}

replay::ReplayResult runFixed(const replay::ReplayOptions& options, WebSession& session) {
  WebDisplay display(session.frames());
  replay::RunExtras extras;
  extras.display = &display;
  return replay::runReplay(options, extras);
}

}  // namespace ruitvlk
