// Fuzzes the session files that the replay tool plays back: any text is refused with one
// printable line naming its line number, or gives a session that the replay can run as it
// stands.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>

#include "builds/clock.h"
#include "fuzz/fuzz_checks.h"
#include "session/session_file.h"

namespace {

// Feeds each input through parseSession once and then judges whichever side of the variant came
// back. A refusal is checked as text and ends the input; a session has its time source checked
// first, then its keys, then its end. Nothing is carried from one input to the next.
constexpr const char* kTarget = "session file";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ruitvlk;
  // The explicit size keeps zero bytes in the text instead of ending it at the first one.
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const auto parsed = parseSession(in);
  if (const auto* refusal = std::get_if<std::string>(&parsed)) {
    checkRefusal(kTarget, *refusal);
    // Searching backwards from position 0 can match only there, so this is a prefix test.
    if (refusal->rfind("line ", 0) != 0) {
      broken(kTarget, "a refusal that names no line: " + *refusal);
    }
    return 0;
  }
  const Session& session = std::get<Session>(parsed);
  if (session.build == 1) {
    // The test for a missing clock must come before the dereferences.
    if (!session.clockMicroseconds || session.ticks || *session.clockMicroseconds < 0 ||
        *session.clockMicroseconds >= kMicrosecondsPerDay) {
      broken(kTarget, "a first-build session without a clock of the day");
    }
  } else if (session.build == 2) {
    if (!session.ticks || session.clockMicroseconds || *session.ticks >= kTicksPerDay) {
      broken(kTarget, "a second-build session without a tick count of the day");
    }
  } else {
    broken(kTarget, "build " + std::to_string(session.build));
  }
  for (const ScriptedKey& key : session.keys) {
    // With lastPass 5, keys may lie in passes 1 to 5; with lastPass 0, any key fails.
    if (key.pass < 1 || key.pass > session.lastPass) {
      broken(kTarget, "a key of pass " + std::to_string(key.pass) + " beyond the last pass " +
                          std::to_string(session.lastPass));
    }
    if (key.event.kind == KeyEvent::Kind::Key && key.event.value.empty()) {
      broken(kTarget, "a key without a value");
    }
  }
  // The end may share the last pass: with lastPass 5, 5 holds and 4 fails.
  if (session.end && session.end->pass < session.lastPass) {
    broken(kTarget, "an end before the last pass");
  }
  return 0;
}
