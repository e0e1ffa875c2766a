/*
 * Reads session text into a Session and writes such lines back out. parseSession cuts each line
 * into a word and its rest and hands both to SessionReader, which stops at the first line it
 * refuses; finish() then checks what only the whole text can show. The opening line must come
 * first and nothing but blank and comment lines may follow the end line, while build and clock may
 * come in either order. Both directions use kMomentWords and endReasonName, so their spellings
 * cannot drift apart. The writing functions only return text; putting it in a file is left to the
 * caller.
 */
#include "session/session_file.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "builds/clock.h"
#include "command_line/option_table.h"
#include "session/clock_text.h"

namespace ruitvlk {

namespace {

constexpr std::string_view kMagic = "ruitvlk-session 1";

struct MomentWord {
  KeyMoment moment;
  std::string_view word;
};
constexpr std::array<MomentWord, 4> kMomentWords{{
    {KeyMoment::Poll, "key"},
    {KeyMoment::Paused, "paused"},
    {KeyMoment::Wait, "wait"},
    {KeyMoment::Resumed, "resumed"},
}};

std::optional<EndReason> endReasonForName(std::string_view name) {
  // Compares with the names the writer uses. A new reason must be added to this list too, or its
  // end line is refused.
  for (const EndReason reason : {EndReason::Quit, EndReason::Break, EndReason::Script}) {
    if (name == endReasonName(reason)) {
      return reason;
    }
  }
  return std::nullopt;
}

// Reads one session line by line; each method returns the reason a line is refused.
class SessionReader {
 public:
  std::optional<std::string> line(std::string_view word, std::string_view rest) {
    if (!sawMagic_) {
      // The caller split the line at its first space, so it is joined again with exactly one; a
      // second space between the two parts would stay in `rest` and fail the match.
      if (std::string(word) + " " + std::string(rest) != kMagic) {
        return "not a session file: the first line must be '" + std::string(kMagic) + "'";
      }
      sawMagic_ = true;
      return std::nullopt;
    }
    if (session_.end) {
      return "nothing may follow the end line";
    }
    for (const MomentWord& moment : kMomentWords) {
      if (word == moment.word) {
        return keyLine(moment.moment, rest);
      }
    }
    if (word == "build") {
      return buildLine(rest);
    }
    if (word == "clock") {
      return clockLine(rest);
    }
    if (word == "ticks") {
      return ticksLine(rest);
    }
    if (word == "terminal") {
      return terminalLine(rest);
    }
    if (word == "sigint") {
      return interruptLine(rest);
    }
    if (word == "end") {
      return endLine(rest);
    }
    return "unknown line '" + std::string(word) + "'";
  }

  // The reason the whole file is refused, once every line is read.
  std::optional<std::string> finish() const {
    if (!sawMagic_) {
      return "not a session file: it is empty";
    }
    if (!sawBuild_) {
      return "the session has no build line";
    }
    // buildLine, clockLine and ticksLine refuse a reading of the wrong kind or a second one, so a
    // session that passes here has exactly the one its build needs. A missing end line is
    // accepted, as a run may have been cut off.
    if (session_.build == 1 && !session_.clockMicroseconds) {
      return "the session of build 1 has no clock line";
    }
    if (session_.build == 2 && !session_.ticks) {
      return "the session of build 2 has no ticks line";
    }
    return std::nullopt;
  }

  Session& session() { return session_; }

 private:
  std::optional<std::string> keyLine(KeyMoment moment, std::string_view token) {
    auto parsed = parseKeyToken(token);
    if (auto* error = std::get_if<std::string>(&parsed)) {
      return *error;
    }
    ScriptedKey key = std::get<ScriptedKey>(parsed);
    // The moment comes from the word that opened the line; the token itself only gives the pass
    // and the key.
    key.moment = moment;
    notePass(key.pass);
    session_.keys.push_back(std::move(key));
    return std::nullopt;
  }

  std::optional<std::string> buildLine(std::string_view value) {
    if (sawBuild_) {
      return "a second build line";
    }
    if (value != "1" && value != "2") {
      return "the build must be 1 or 2, not '" + std::string(value) + "'";
    }
    // When the clock or ticks line came first, it could not be checked against the build, so the
    // check is made here. session_.build is no help before this point: it holds 1 by default,
    // which is why the other methods ask sawBuild_ first.
    if ((value == "1" && session_.ticks) || (value == "2" && session_.clockMicroseconds)) {
      return "build " + std::string(value) + " does not go with the clock line before it";
    }
    sawBuild_ = true;
    session_.build = value[0] - '0';
    return std::nullopt;
  }

  std::optional<std::string> clockLine(std::string_view value) {
    // Either reading blocks both kinds of line, so that at most one of the two is ever set.
    if (session_.clockMicroseconds || session_.ticks) {
      return "a second clock line";
    }
    if (sawBuild_ && session_.build != 1) {
      return "build 2 reads ticks, not a clock";
    }
    session_.clockMicroseconds = parseClock(value);
    if (!session_.clockMicroseconds) {
      return "the clock must be a time of day HH:MM:SS.CC, not '" + std::string(value) + "'";
    }
    return std::nullopt;
  }

  std::optional<std::string> ticksLine(std::string_view value) {
    if (session_.clockMicroseconds || session_.ticks) {
      return "a second clock line";
    }
    if (sawBuild_ && session_.build != 2) {
      return "build 1 reads a clock, not ticks";
    }
    const auto ticks = parseWholeNumber<std::uint32_t>(value);
    if (!ticks || *ticks >= kTicksPerDay) {
      return "the ticks must be a whole number from 0 to " + std::to_string(kTicksPerDay - 1) +
             ", not '" + std::string(value) + "'";
    }
    session_.ticks = ticks;
    return std::nullopt;
  }

  std::optional<std::string> terminalLine(std::string_view value) {
    if (value != "yes" && value != "no") {
      return "terminal must be yes or no, not '" + std::string(value) + "'";
    }
    session_.terminal = value == "yes";
    return std::nullopt;
  }

  std::optional<std::string> interruptLine(std::string_view value) {
    if (session_.interruptAfterPass) {
      return "a second sigint line";
    }
    const auto pass = parseWholeNumber<long>(value);
    if (!pass || *pass < 0) {
      return "sigint needs a pass number of at least 0, not '" + std::string(value) + "'";
    }
    session_.interruptAfterPass = pass;
    // A signal's pass counts like a key's, so the end line may not name an earlier one.
    notePass(*pass);
    return std::nullopt;
  }

  std::optional<std::string> endLine(std::string_view rest) {
    // "88 space" gives pass 88 and the reason "space". Everything after the first space belongs to
    // the reason, so a further word makes it unknown. Without a space, substr takes the whole text
    // as the number and the missing reason refuses the line.
    const auto space = rest.find(' ');
    const auto pass = parseWholeNumber<long>(rest.substr(0, space));
    const auto reason =
        space == std::string_view::npos ? std::nullopt : endReasonForName(rest.substr(space + 1));
    if (!pass || *pass < 0 || !reason) {
      return "the end line must be 'end N space' or 'end N break', not 'end " + std::string(rest) +
             "'";
    }
    // Equal passes are fine, as a key may come in the last pass; after "key 90:a", though, "end 88
    // space" is refused.
    if (*pass < session_.lastPass) {
      return "the end pass " + std::to_string(*pass) + " comes before pass " +
             std::to_string(session_.lastPass) + " of an earlier line";
    }
    session_.end = Session::End{*pass, *reason};
    notePass(*pass);
    return std::nullopt;
  }

  // Keeps the maximum and not the latest, because key lines are not checked for rising pass
  // numbers.
  void notePass(long pass) { session_.lastPass = std::max(session_.lastPass, pass); }

  Session session_;
  bool sawMagic_ = false;
  bool sawBuild_ = false;
};

}  // namespace

std::variant<Session, std::string> parseSession(std::istream& in) {
  SessionReader reader;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // getline removes only the newline, so a file with CRLF line ends would otherwise carry '\r'
    // into the last value of each line.
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos || text[first] == '#') {
      continue;
    }
    const auto last = text.find_last_not_of(' ');
    const std::string_view line = std::string_view(text).substr(first, last - first + 1);
    const auto space = line.find(' ');
    // Both views point into `text` and hold only until the next getline. "key 12:a" gives "key"
    // and "12:a".
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    if (auto refused = reader.line(word, rest)) {
      // The reason may quote text from the file, so it goes through printableText; the reasons of
      // finish() below are fixed text and need no such step.
      return "line " + std::to_string(number) + ": " + printableText(*refused);
    }
  }
  if (auto refused = reader.finish()) {
    // `number` is now the last line read, or 0 when the input had no lines at all.
    return "line " + std::to_string(number) + ": " + *refused;
  }
  return std::move(reader.session());
}

std::string_view endReasonName(EndReason reason) {
  switch (reason) {
    case EndReason::Quit:
      return "space";
    case EndReason::Break:
      return "break";
    case EndReason::Script:
      break;
  }
  return "script";
}

std::string sessionStartLines(int build, std::int64_t microseconds, bool terminal) {
  Session session;
  session.build = build;
  session.terminal = terminal;
  // Sets just one of the two readings, because the overload below chooses between the clock and
  // the ticks line by which one is present.
  if (build == 1) {
    session.clockMicroseconds = microseconds;
  } else {
    session.ticks = ticksSinceMidnight(microseconds);
  }
  return sessionStartLines(session);
}

std::string sessionStartLines(const Session& session) {
  std::string lines = std::string(kMagic) + "\nbuild " + std::to_string(session.build) + "\n";
  if (session.clockMicroseconds) {
    // clockText rounds down, so a reading of 78,005,274,999 microseconds is written as 21:40:05.27
    // and reads back as 78,005,270,000.
    lines += "clock " + clockText(*session.clockMicroseconds) + "\n";
  } else {
    lines += "ticks " + std::to_string(session.ticks.value_or(0)) + "\n";
  }
  lines += std::string("terminal ") + (session.terminal ? "yes" : "no") + "\n";
  return lines;
}

// The inverse of SessionReader::keyLine: key y in pass 30 at the moment Resumed becomes "resumed
// 30:y".
std::optional<std::string> sessionKeyLine(const ScriptedKey& key) {
  const std::optional<std::string> name = keyName(key.event);
  if (!name) {
    return std::nullopt;
  }
  for (const MomentWord& moment : kMomentWords) {
    if (moment.moment == key.moment) {
      return std::string(moment.word) + " " + std::to_string(key.pass) + ":" + *name + "\n";
    }
  }
  return std::nullopt;
}

std::string sessionLineOf(const ScriptedKey& key) {
  // The leading '#' makes parseSession skip the line, so the session stays readable without that
  // key.
  return sessionKeyLine(key).value_or("# a key without a name was left out here\n");
}

std::string sessionInterruptLine(long afterPass) {
  return "sigint " + std::to_string(afterPass) + "\n";
}

// `pass` must not be below that of any line written earlier, or endLine refuses the session when
// it is read back.
std::string sessionEndLine(long pass, EndReason reason) {
  return "end " + std::to_string(pass) + " " + std::string(endReasonName(reason)) + "\n";
}

}  // namespace ruitvlk
