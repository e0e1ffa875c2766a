// Fuzzes the real program cycle over the headless backend. The bytes choose the build, the
// clock, whether the streams count as redirected, and a key sequence (any key value or scan
// code, modifiers, breaks, pauses, restarts, the space bar, each at any moment of its pass);
// after every display pass the target checks what must always hold, and aborts with one line
// naming what broke.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builds/clock.h"
#include "console/console.h"
#include "engine/automaton_state.h"
#include "fuzz/fuzz_bytes.h"
#include "fuzz/fuzz_checks.h"
#include "program/control_panel.h"
#include "program/grid_window.h"
#include "program/program_cycle.h"
#include "runs/headless_console.h"
#include "runs/replay_keys.h"
#include "session/key_tokens.h"

namespace ruitvlk {
namespace {

// Enough passes for restarts, pauses and breaks to meet, few enough for many runs a second.
constexpr long kMaxPasses = 24;
constexpr std::uint32_t kHundredthsPerDay = 8'640'000;

[[noreturn]] void brokenAt(const char* what, long pass) {
  broken("program cycle", std::string(what) + " (pass " + std::to_string(pass) + ")");
}

struct FuzzRun {
  bool secondBuild = false;
  bool redirected = true;
  std::uint32_t clock = 0;
  std::vector<ScriptedKey> keys;
  long passes = 1;
};

// The command keys come often enough that restarts, pauses and the end are met.
constexpr char kCommandKeys[] = "012345678 +-.azertyuip";

FuzzRun decode(FuzzBytes& bytes) {
  FuzzRun run;
  const std::uint8_t flags = bytes.byte();
  run.secondBuild = (flags & 1) != 0;
  run.redirected = (flags & 2) == 0;
  run.clock = bytes.word();
  long pass = 1;
  while (!bytes.empty() && pass <= kMaxPasses) {
    const std::uint8_t op = bytes.byte();
    const std::uint8_t value = bytes.byte();
    // The moment within the pass at which the event comes: at the key poll, or around a
    // pause (what a played-back session holds).
    const auto moment = static_cast<KeyMoment>((op >> 3) % 4);
    auto add = [&](KeyEvent event) { run.keys.push_back({pass, std::move(event), moment}); };
    switch (op % 8) {
      case 0:
        pass += 1 + value % 4;
        break;
      case 1:
        add(keyEvent(KeyValue(1, static_cast<char>(value))));
        break;
      case 2:
        add(keyEvent(scanCodeKey(value)));
        break;
      case 3:
        add(modifierEvent());
        break;
      case 4:
        add(breakEvent());
        break;
      default:
        add(keyEvent(KeyValue(1, kCommandKeys[value % (sizeof kCommandKeys - 1)])));
        break;
    }
  }
  run.passes = std::min(pass, kMaxPasses);
  return run;
}

// The replay's keyboard, except that a wait never finds it used up: a wait after the last
// token is answered by a key, so that a run ends only by a key, a break or its pass limit.
// The console asks it for events one by one while it fills its queue, so each request is
// where the queue's bound is looked at.
class UnendingKeys final : public KeySource {
 public:
  explicit UnendingKeys(std::vector<ScriptedKey> script)
      : log_(replay::logInTakingOrder(std::move(script))), script_(*log_) {}
  void watchQueueOf(const Console& console) { console_ = &console; }
  void passReachesKeyPoll(long pass) { script_.passReachesKeyPoll(pass); }
  std::optional<KeyEvent> nextEvent() override {
    checkQueue();
    return script_.nextEvent();
  }
  std::optional<KeyEvent> waitEvent() override {
    checkQueue();
    if (std::optional<KeyEvent> event = script_.waitEvent()) {
      return event;
    }
    return keyEvent("x");
  }

 private:
  void checkQueue() const {
    if (console_ != nullptr && console_->queuedKeys() > KeyboardQueue::kCapacity) {
      broken("program cycle", "the keyboard queue holds more than its bound");
    }
  }

  std::unique_ptr<replay::KeyLog> log_;
  replay::ReplayKeySource script_;
  const Console* console_ = nullptr;
};

struct PassLimit {};

const std::uint8_t* pixel(const Framebuffer& screen, int column, int row) {
  return screen.pixels.data() + row * kScreenWidth + column;
}

bool isStateColour(int value) {
  if (value == 0) {
    return true;
  }
  for (const float colour : stateColour) {
    if (value == static_cast<int>(colour)) {
      return true;
    }
  }
  return false;
}

// The screen's regions that the program may paint: the panel's text cells (columns 1 to 15,
// rows 1 to 27) and the grid.
constexpr int kPanelRight = 15 * 8 - 1;
constexpr int kPanelBottom = 27 * 16 - 1;

class InvariantChecks final : public CycleObserver {
 public:
  InvariantChecks(Console& console, Automaton& state, UnendingKeys& keys, const FuzzRun& run)
      : console_(console),
        state_(state),
        keys_(keys),
        run_(run),
        expectedPanel_(headlessPanel_.console()) {}

  void beforeKeyPoll(long pass) override {
    pass_ = pass;
    checkSettings();
    checkCells();
    checkBorder();
    checkPanel();
    checkNothingElsePainted(0, -1);
    keys_.passReachesKeyPoll(pass);
  }

  void afterPass(long pass) override {
    if (pass >= run_.passes) {
      throw PassLimit{};
    }
  }

  void afterSweep(long sweeps) override { sweeps_ = sweeps; }

  // The end: the space bar, or a break whose message (and prompt) may lie outside the panel.
  void atEnd(EndReason reason) {
    if (reason != EndReason::Quit && reason != EndReason::Break) {
      brokenAt("the program ended by neither the space bar nor a break", pass_);
    }
    if (reason == EndReason::Break) {
      const bool prompted = !run_.secondBuild && !run_.redirected;
      const int cursorRow = console_.screen().cursorRow();
      checkNothingElsePainted(cursorRow - (prompted ? 2 : 0), cursorRow - (prompted ? 1 : 0));
    } else {
      checkNothingElsePainted(0, -1);
    }
  }

 private:
  void checkSettings() const {
    if (!isGeval(state_.geval)) {
      brokenAt("geval is not one of its eight letters", pass_);
    }
    for (int k = 0; k < kStateCount; ++k) {
      if (state_.table[k] != 0.0f && state_.table[k] != stateColour[k]) {
        brokenAt("a table entry is neither 0 nor its colour", pass_);
      }
    }
    const bool inRange = state_.startvul >= 0.0f &&
                         (run_.secondBuild ? state_.startvul <= 1.0f : state_.startvul < 1.0f);
    if (!inRange) {
      brokenAt("startvul is out of its range", pass_);
    }
  }

  void checkCells() const {
    for (const std::int16_t cell : state_.grid.cells) {
      if (!isStateColour(cell)) {
        brokenAt("a cell is neither 0 nor a stateColour value", pass_);
      }
    }
  }

  // Two passes with no sweep between them have a reseed between them.
  void checkBorder() {
    const bool reseeded = sweeps_ == sweepsAtLastPass_;
    sweepsAtLastPass_ = sweeps_;
    CellGrid border;
    for (int i = 0; i < kGridSize; ++i) {
      for (const auto& [x, y] :
           {std::pair{i, 0}, std::pair{i, kLastIndex}, std::pair{0, i}, std::pair{kLastIndex, i}}) {
        border.at(x, y) = state_.grid.at(x, y);
      }
    }
    if (!reseeded && border != border_) {
      brokenAt("the border changed without a reseed", pass_);
    }
    border_ = border;
  }

  // The panel shows exactly the current settings: it is what drawing them anew gives.
  void checkPanel() {
    expectedPanel_.clearScreen();
    drawPanel(expectedPanel_, state_);
    const Framebuffer& shown = console_.screen().framebuffer();
    const Framebuffer& expected = expectedPanel_.screen().framebuffer();
    for (int row = 0; row <= kPanelBottom; ++row) {
      if (std::memcmp(pixel(shown, 0, row), pixel(expected, 0, row), kPanelRight + 1) != 0) {
        brokenAt("the panel does not show the settings", pass_);
      }
    }
  }

  // Text rows firstTextRow..lastTextRow (from 1) may hold the break's text as well.
  void checkNothingElsePainted(int firstTextRow, int lastTextRow) const {
    const Framebuffer& shown = console_.screen().framebuffer();
    static constexpr std::array<std::uint8_t, kScreenWidth> kBlack{};
    // Whether the pixels from `first` to `last` of the row are all colour 0.
    auto black = [&](int row, int first, int last) {
      return first > last ||
             std::memcmp(pixel(shown, first, row), kBlack.data(), last - first + 1) == 0;
    };
    for (int row = 0; row < kScreenHeight; ++row) {
      const int textRow = row / 16 + 1;
      if (textRow >= firstTextRow && textRow <= lastTextRow) {
        continue;
      }
      const int free = row <= kPanelBottom ? kPanelRight + 1 : 0;
      const bool gridRow = row >= kGridRows.first && row <= kGridRows.last;
      const bool clean = gridRow ? black(row, free, kGridColumns.first - 1) &&
                                       black(row, kGridColumns.last + 1, kScreenWidth - 1)
                                 : black(row, free, kScreenWidth - 1);
      if (!clean) {
        brokenAt("a pixel outside the panel and the grid is painted", pass_);
      }
    }
  }

  Console& console_;
  const Automaton& state_;
  UnendingKeys& keys_;
  const FuzzRun& run_;
  HeadlessConsole headlessPanel_;
  Console& expectedPanel_;
  long pass_ = 0;
  long sweeps_ = 0;
  long sweepsAtLastPass_ = 0;
  CellGrid border_;
};

}  // namespace
}  // namespace ruitvlk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ruitvlk;
  FuzzBytes bytes(data, size);
  const FuzzRun run = decode(bytes);
  const std::int64_t microseconds = std::int64_t{run.clock % kHundredthsPerDay} * 10'000;
  const std::uint32_t ticks = run.clock % kTicksPerDay;
  UnendingKeys keys(run.keys);
  HeadlessConsole headless({run.secondBuild ? 2 : 1, fixedTimeOfDay(microseconds, ticks),
                            run.redirected, nullptr, &keys});
  Console& console = headless.console();
  keys.watchQueueOf(console);
  Automaton state;
  InvariantChecks checks(console, state, keys, run);
  try {
    runProgram(console, state, checks);
  } catch (const PassLimit&) {
  } catch (const ProgramEnd& end) {
    checks.atEnd(end.reason);
  }
  return 0;
}
