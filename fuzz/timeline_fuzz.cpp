// Fuzzes the time line of a session: the bytes choose the build, the clock, a session of keys
// (restarts, pauses, table and case keys, breaks, at any moment of their pass) and a sequence
// of jumps, branches with new keys and resumes. Each pass shown, each branched run and each
// resumed run must be what a straight run of the same session gives; the target aborts with
// one line naming what differed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_bytes.h"
#include "fuzz/fuzz_checks.h"
#include "runs/replay_run.h"
#include "runs/session_timeline.h"
#include "session/key_tokens.h"

namespace ruitvlk::replay {
namespace {

constexpr long kMaxPasses = 30;
constexpr std::uint32_t kHundredthsPerDay = 8'640'000;
constexpr char kKeys[] = "012345678 +-.azertyuipx";

KeyEvent eventOf(std::uint8_t value) {
  if (value % 16 == 0) {
    return breakEvent();
  }
  if (value % 16 == 1) {
    return modifierEvent();
  }
  return keyEvent(KeyValue(1, kKeys[value % (sizeof kKeys - 1)]));
}

ReplayOptions decodeSession(FuzzBytes& bytes) {
  ReplayOptions session;
  const std::uint8_t flags = bytes.byte();
  session.build = 1 + (flags & 1);
  session.redirected = (flags & 2) == 0;
  if ((flags & 4) != 0) {
    session.interruptAfterPass = bytes.byte() % kMaxPasses;
  }
  const std::uint32_t hundredths = bytes.word() % kHundredthsPerDay;
  session.clockMicroseconds = std::int64_t{hundredths} * 10'000;
  const int keys = bytes.byte() % 24;
  long pass = 1;
  for (int i = 0; i < keys && pass <= kMaxPasses; ++i) {
    const std::uint8_t step = bytes.byte();
    pass += step % 4;
    session.keys.push_back({pass, eventOf(bytes.byte()), static_cast<KeyMoment>(step / 4 % 4)});
  }
  return session;
}

// The time line's session, its key events read back from its log.
ReplayOptions sessionOf(const SessionTimeline& timeline) {
  ReplayOptions session = timeline.startOptions();
  session.keys = timeline.keys().read(0, timeline.keys().size());
  return session;
}

ReplayResult straightRun(ReplayOptions session, long passes) {
  session.passes = passes;
  return runReplay(session);
}

void expectSame(const ReplayResult& got, const ReplayResult& expected, const char* what,
                long pass) {
  const bool same =
      got.end == expected.end && got.passes == expected.passes && got.sweeps == expected.sweeps &&
      got.state.grid == expected.state.grid && got.state.table == expected.state.table &&
      got.state.geval == expected.state.geval && got.state.startvul == expected.state.startvul &&
      got.state.liveColour == expected.state.liveColour && got.screen == expected.screen;
  if (!same) {
    broken("time line",
           std::string(what) + " at pass " + std::to_string(pass) + " is not the straight run's");
  }
}

void run(FuzzBytes& bytes) {
  TimelineSettings settings;
  settings.passCost = 1;
  settings.spacing = {.recentStretch = 12, .recentGap = 3, .olderGap = 7, .budgetBytes = 40'000};
  settings.stepPointsEvery = 2;
  settings.stepPointsBudget = 20'000;
  // A few events in memory, so that most are read back from the key log's file.
  settings.keyMemoryBytes = 4 * KeyLog::kRecordBytes;
  SessionTimeline timeline(decodeSession(bytes), settings);
  timeline.follow(kMaxPasses);
  for (int op = 0; op < 6 && !bytes.empty() && timeline.lastPass() > 0; ++op) {
    const std::uint8_t kind = bytes.byte();
    const long pass = 1 + bytes.byte() % timeline.lastPass();
    switch (kind % 3) {
      case 0:
        expectSame(timeline.passAt(pass), straightRun(sessionOf(timeline), pass), "a jump", pass);
        break;
      case 1: {
        const ResumePoint point = timeline.pointAt(pass);
        RunExtras extras;
        extras.from = &point;
        ReplayOptions session = sessionOf(timeline);
        session.passes = timeline.lastPass();
        expectSame(runReplay(session, extras), straightRun(session, session.passes), "a resume",
                   pass);
        break;
      }
      default: {
        timeline.branchAt(pass);
        long at = pass;
        for (int i = bytes.byte() % 6; i > 0; --i) {
          at += bytes.byte() % 3;
          timeline.addKey({at, eventOf(bytes.byte())});
        }
        const long end = pass + 1 + kind / 3 % 8;
        expectSame(timeline.follow(end), straightRun(sessionOf(timeline), end), "a branch", pass);
        break;
      }
    }
  }
}

}  // namespace
}  // namespace ruitvlk::replay

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ruitvlk::FuzzBytes bytes(data, size);
  ruitvlk::replay::run(bytes);
  return 0;
}
