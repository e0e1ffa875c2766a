// ruitvlk-soak: long headless runs of the first build's program cycle, as the replay tool runs
// it: a million display passes, ten thousand "." restarts and ten thousand "+"/"-" restarts.
// Prints the passes per second and the memory, open files and threads at the start and at the
// end of each, and exits with status 1 when any of those grew. --short runs 20,000 passes and
// a thousand restarts of each kind, as make test does.
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/automaton_state.h"
#include "program/program_cycle.h"
#include "runs/headless_console.h"
#include "soak/soak_observer.h"
#include "soak/soak_report.h"

namespace ruitvlk::soak {
namespace {

// Allocations that come and go with the run's state may leave the heap a little larger or
// smaller; a leak of even a few bytes per restart adds up to more over a thousand restarts.
constexpr Tolerance kTolerance{16, 1024};

struct Phase {
  const char* name;
  long passes;
  long shortPasses;
  std::optional<KeyValue> (*keyFor)(long pass);
};

std::optional<KeyValue> noKey(long) {
  return std::nullopt;
}
std::optional<KeyValue> dot(long) {
  return KeyValue(".");
}
// From midnight startvul is 0.764..., where both "-" and "+" restart.
std::optional<KeyValue> minusThenPlus(long pass) {
  return KeyValue(pass % 2 == 1 ? "-" : "+");
}

bool runPhase(const Phase& phase, bool isShort) {
  HeadlessConsole headless;
  Console& console = headless.console();
  ScriptedKeySource& keys = headless.keys();
  Automaton state;
  SoakObserver observer(console, {isShort ? phase.shortPasses : phase.passes, {}}, phase.keyFor,
                        [&keys](KeyValue key) { keys.type(keyEvent(std::move(key))); });
  try {
    runProgram(console, state, observer);
  } catch (const ProgramEnd&) {
  }
  return printReport(phase.name, observer.report(), kTolerance);
}

}  // namespace
}  // namespace ruitvlk::soak

int main(int argc, char** argv) {
  using namespace ruitvlk::soak;
  const bool isShort = argc == 2 && std::strcmp(argv[1], "--short") == 0;
  if (argc > 2 || (argc == 2 && !isShort)) {
    std::fputs("Usage: ruitvlk-soak [--short]\n", stderr);
    return 2;
  }
  const Phase phases[] = {
      {"display passes", 1'000'000, 20'000, noKey},
      {"\".\" restarts", 10'000, 1'000, dot},
      {"\"+\"/\"-\" restarts", 10'000, 1'000, minusThenPlus},
  };
  bool flat = true;
  for (const Phase& phase : phases) {
    flat = runPhase(phase, isShort) && flat;
  }
  return flat ? 0 : 1;
}
