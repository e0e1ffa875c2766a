#include "web/page_runs.h"

#include <memory>

#include "builds/break_policies.h"
#include "builds/clock.h"
#include "builds/first_build_random.h"
#include "builds/second_build_random.h"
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
  FirstBuildRandom firstRandom(localMicrosecondsSinceMidnight);
  SecondBuildRandom secondRandom(
      [] { return ticksSinceMidnight(localMicrosecondsSinceMidnight()); });
  const bool first = build == 1;
  WebDisplay display(session.frames());
  session.keys().open();
  // The page is the program's terminal: the first build's break asks for a key there.
  const auto console = std::make_unique<Console>(ConsoleParts{
      display, session.keys(), first ? static_cast<RandomSource&>(firstRandom) : secondRandom,
      session.breakRequest(), first ? kFirstBuildBreakPolicy : kSecondBuildBreakPolicy,
      /*redirected=*/false});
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
