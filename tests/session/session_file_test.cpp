/*
 * Checks the text form of a session in both directions: written lines are joined, parsed again and
 * compared field by field with what went in. Malformed texts go through the same parse helper,
 * which yields either a Session or a refusal that begins with a line number. Key names are checked
 * separately, by turning events into names and back. The input is held in strings, so no file is
 * touched.
 */
#include "session/session_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "session/clock_text.h"

namespace ruitvlk {
namespace {

std::variant<Session, std::string> parse(const std::string& text) {
  std::istringstream in(text);
  return parseSession(in);
}

TEST(SessionFile, LinesWrittenForARunReadBackAsThatRun) {
  // Adding 9999 microseconds stays just short of the next hundredth (10000), so the clock must
  // come back as .27, neither rounded up to .28 nor with its remainder.
  const std::int64_t clock = *parseClock("21:40:05.27") + 9999;  // the hundredths count
  std::string text = sessionStartLines(1, clock, true);
  // Passes never decrease here, and pass 30 carries four different moments, so the order within
  // one pass is tested too.
  const std::vector<ScriptedKey> keys{
      {12, keyEvent("a"), KeyMoment::Poll},
      {12, keyEvent(" "), KeyMoment::Poll},
      {30, keyEvent("p"), KeyMoment::Poll},
      {30, keyEvent("+"), KeyMoment::Paused},
      {30, modifierEvent(), KeyMoment::Wait},
      {30, keyEvent("A"), KeyMoment::Resumed},
      {31, keyEvent(scanCodeKey(kScanF1)), KeyMoment::Poll},
      {31, breakEvent(), KeyMoment::Poll},
      {32, closeEvent(), KeyMoment::Poll},
  };
  for (const ScriptedKey& key : keys) {
    text += *sessionKeyLine(key);
  }
  // The end line goes last because the parser refuses anything after it, and its pass, 88, must
  // not come before the last key's pass, 32.
  text += sessionInterruptLine(57) + sessionEndLine(88, EndReason::Break);
  EXPECT_NE(text.find("clock 21:40:05.27\n"), std::string::npos) << text;
  EXPECT_NE(text.find("paused 30:+\nwait 30:shift\nresumed 30:A\nkey 31:f1\n"), std::string::npos)
      << text;

  auto parsed = parse(text);
  ASSERT_TRUE(std::holds_alternative<Session>(parsed)) << std::get<std::string>(parsed);
  const Session& session = std::get<Session>(parsed);
  EXPECT_EQ(session.build, 1);
  EXPECT_EQ(session.clockMicroseconds, *parseClock("21:40:05.27"));
  EXPECT_TRUE(session.terminal);
  ASSERT_EQ(session.keys.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(session.keys[i].pass, keys[i].pass);
    EXPECT_EQ(session.keys[i].moment, keys[i].moment);
    EXPECT_EQ(session.keys[i].event.kind, keys[i].event.kind);
    EXPECT_EQ(session.keys[i].event.value, keys[i].event.value);
  }
  EXPECT_EQ(session.interruptAfterPass, 57);
  ASSERT_TRUE(session.end);
  EXPECT_EQ(session.end->pass, 88);
  EXPECT_EQ(session.end->reason, EndReason::Break);

  auto second = parse(sessionStartLines(2, 12 * 3'600'000'000LL, false));
  ASSERT_TRUE(std::holds_alternative<Session>(second));
  // Half a day is half of 1573040, the tick count that a case of the next test expects to be
  // refused.
  EXPECT_EQ(std::get<Session>(second).ticks, 786520u);  // noon
  EXPECT_FALSE(std::get<Session>(second).end) << "a run cut off has no end";
}

TEST(SessionFile, AMalformedFileIsRefusedWithTheNumberOfItsLine) {
  const std::string start = "ruitvlk-session 1\nbuild 1\nclock 12:00:00.00\n";
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {"", "line 0: not a session file: it is empty"},
      {"ruitvlk-session 2\n", "line 1: not a session file"},
      {start + "key 3:banana\n", "line 4: key token '3:banana': unknown key"},
      {start + "key 0:a\n", "line 4: key token '0:a': the pass number must be at least 1"},
      {start + "\n# fine\nwaited 3:a\n", "line 6: unknown line 'waited'"},
      {start + "build 2\n", "line 4: a second build line"},
      {start + "ticks 5\n", "line 4: a second clock line"},
      {"ruitvlk-session 1\nbuild 2\nticks 1573040\n", "line 3: the ticks must be"},
      {"ruitvlk-session 1\nbuild 2\nclock 12:00:00.00\n", "line 3: build 2 reads ticks"},
      {start + "terminal maybe\n", "line 4: terminal must be yes or no"},
      {start + "sigint -1\n", "line 4: sigint needs a pass number"},
      {start + "key 9:a\nend 5 space\n", "line 5: the end pass 5 comes before pass 9"},
      {start + "end 5 quit\n", "line 4: the end line must be"},
      {start + "end 5 space\nkey 6:a\n", "line 5: nothing may follow the end line"},
      {"ruitvlk-session 1\nbuild 1\n", "line 2: the session of build 1 has no clock line"},
      {"ruitvlk-session 1\nclock 12:00:00.00\n", "line 2: the session has no build line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    // Searching backwards from position 0 can match only at the start, so a reason may be just the
    // beginning of a longer message.
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.reason, 0), 0u)
        << std::get<std::string>(parsed);
  }
}

TEST(KeyTokens, EveryNamedKeyReadsBackAsItself) {
  std::vector<KeyEvent> events{modifierEvent(), breakEvent(), closeEvent()};
  // Stopping before 127, the delete control character, leaves the 95 printable characters from 32
  // to 126.
  for (char c = ' '; c < 127; ++c) {
    events.push_back(keyEvent(std::string(1, c)));
  }
  for (const char* name : {"enter", "esc", "tab", "backspace", "up", "del", "f1", "f10", "f12"}) {
    events.push_back(keyEvent(*keyValueForName(name)));
  }
  for (const KeyEvent& event : events) {
    const std::optional<std::string> name = keyName(event);
    ASSERT_TRUE(name) << event.value;
    const std::optional<KeyEvent> back = parseKeyName(*name);
    ASSERT_TRUE(back) << *name;
    EXPECT_EQ(back->kind, event.kind) << *name;
    EXPECT_EQ(back->value, event.value) << *name;
  }
  // Character 1 has no name, which keyName reports with an empty result.
  EXPECT_FALSE(keyName(keyEvent("\x01")));
}

}  // namespace
}  // namespace ruitvlk
