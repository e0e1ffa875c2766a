// The session file: a window run written down as plain text, line by line as it happens, so
// that the replay tool can play it back exactly. The README describes the format; in short:
//
//   ruitvlk-session 1
//   build 1                  the program: 1 ruitvlk, 2 ruitvlk2
//   clock 21:40:05.27        what the start-up read (ruitvlk); "ticks T" for ruitvlk2
//   terminal no              whether the first build's break would ask for a key
//   key 12:a                 an event and the display pass it came in, at its key poll;
//   paused 30:x              ... after that pass took "p" and before the pause waited;
//   wait 30:shift            ... the event that ended the pause;
//   resumed 30:y             ... after the pause ended
//   sigint 57                a break request by signal, after display pass 57
//   end 88 space             the last display pass, and how the run ended
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "session/key_tokens.h"

namespace ruitvlk {

struct Session {
  int build = 1;
  // The first build's clock reading, or the second build's tick count.
  std::optional<std::int64_t> clockMicroseconds;
  std::optional<std::uint32_t> ticks;
  bool terminal = false;
  std::vector<ScriptedKey> keys;  // in the order of the file
  // A break request by signal after this display pass (0: during the start-up).
  std::optional<long> interruptAfterPass;
  struct End {
    long pass;
    EndReason reason;
  };
  // Absent when the run was cut off (a crash or a kill).
  std::optional<End> end;
  // The largest pass number on any line (0 when none has one).
  long lastPass = 0;
};

// Reads a session; a malformed one gives "line N: reason".
std::variant<Session, std::string> parseSession(std::istream& in);

// "space", "break" or "script".
std::string_view endReasonName(EndReason reason);

// The lines that open a session: the program, its clock reading and whether it runs on a
// terminal. `microseconds` is the time of day the start-up read.
std::string sessionStartLines(int build, std::int64_t microseconds, bool terminal);
// The same lines of a session read from a file.
std::string sessionStartLines(const Session& session);
// The line of one event; nothing for a key without a name.
std::optional<std::string> sessionKeyLine(const ScriptedKey& key);
// The same, and for a key without a name a comment line that says it was left out there.
std::string sessionLineOf(const ScriptedKey& key);
std::string sessionInterruptLine(long afterPass);
std::string sessionEndLine(long pass, EndReason reason);

}  // namespace ruitvlk
