// The rules of the atlas: their numbering and names, the keys that reach them, the replay
// command that runs them and the window command that opens them live.
#include <gtest/gtest.h>

#include <set>

#include "runs/rule_name.h"
#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {
namespace {

// The set catches two indices sharing a name, and the round trip through ruleNamed catches a name
// that leads back to another rule. Both are needed, since either fault could hide behind the spot
// checks below.
TEST(AtlasRule, EveryRuleHasItsOwnNameAndTheLettersComeInTheProgramsOrder) {
  std::set<std::string> names;
  for (int index = 0; index < kRuleCount; ++index) {
    const Rule rule = ruleAt(index);
    names.insert(ruleName(rule));
    EXPECT_EQ(ruleNamed(ruleName(rule)), rule);
  }
  // Eight letters times 512 on/off patterns of nine entries.
  EXPECT_EQ(names.size(), 4096u);
  EXPECT_EQ(ruleName(ruleAt(0)), "a-000000000");
  // The index's lowest bit is entry 0, which is written leftmost, so index 1 gives 100000000 and
  // not 000000001.
  EXPECT_EQ(ruleName(ruleAt(1)), "a-100000000");
  EXPECT_EQ(ruleName(ruleAt(511)), "a-111111111");
  EXPECT_EQ(ruleName(ruleAt(512)), "z-000000000");
  EXPECT_EQ(ruleName(ruleAt(4095)), "i-111111111");
  EXPECT_EQ(onEntryDigits(*ruleNamed("e-100100100")), "036");
  EXPECT_EQ(onEntryDigits(*ruleNamed("e-000000000")), "-");
  // In turn: empty, no digits, an unknown letter, eight digits, ten characters after the dash, and
  // a wrong separator.
  for (const char* bad : {"", "a", "b-000000000", "a-00000000", "a-0000000002", "a_000000000"}) {
    EXPECT_FALSE(ruleNamed(bad)) << bad;
  }
}

// A digit key flips its entry, so the keys wanted are the entries where the rule differs from
// a-001000100. For u-110110111 the difference is 111110011, giving 0, 1, 2, 3, 4, 7 and 8 after
// the letter. Rules with the letter a need no letter key.
TEST(AtlasRule, KeysLeadFromTheStartUpSettingsLetterFirstThenTheDigitsInOrder) {
  struct Case {
    const char* rule;
    std::vector<KeyValue> keys;
  };
  const Case cases[] = {
      {"a-001000100", {}},  // the start-up rule itself
      {"e-001000100", {"e"}},
      {"a-000000000", {"2", "6"}},
      {"a-101000101", {"0", "8"}},
      {"i-110111011", {"i", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},  // the most keys
      {"u-110110111", {"u", "0", "1", "2", "3", "4", "7", "8"}},
  };
  for (const Case& c : cases) {
    const Rule rule = *ruleNamed(c.rule);
    EXPECT_EQ(keysFromStartUp(rule), c.keys) << c.rule;

    // Applied in order to the start-up settings, the keys give the rule.
    Automaton state;
    setStartValues(state, 0.5f);
    for (const KeyValue& key : c.keys) {
      if (isGeval(key[0])) {
        state.geval = key[0];
      } else {
        toggleEntry(state.table, key[0] - '0');
      }
    }
    EXPECT_EQ(state.geval, rule.geval) << c.rule;
    for (int k = 0; k < kStateCount; ++k) {
      // Entries are numbers, and any value but zero counts as on, so only the on/off pattern is
      // compared.
      EXPECT_EQ(state.table[k] != 0.0f, rule.isOn(k)) << c.rule << " entry " << k;
    }
  }
}

TEST(AtlasRule, TheReplayCommandTypesOneKeyPerPassAndStopsAtThePassAfterTheLastSweep) {
  const AtlasSettings settings{.build = 2, .clock = "07:30:00.25", .sweeps = 250};
  // The digits 100100100 differ from the start-up 001000100 at 0, 2 and 3, which with the letter
  // makes four keys on passes 1 to 4. The 250 sweeps need 251 passes.
  EXPECT_EQ(replayCommand(*ruleNamed("e-100100100"), settings),
            "ruitvlk-replay --build 2 --clock 07:30:00.25 --keys \"1:e 2:0 3:2 4:3\" "
            "--passes 251 --grid e-100100100.grid --screen e-100100100.png");
  // The start-up rule needs no keys, so the --keys option is left out rather than passed empty.
  EXPECT_EQ(replayCommand(*ruleNamed("a-001000100"), settings),
            "ruitvlk-replay --build 2 --clock 07:30:00.25 --passes 251 --grid a-001000100.grid "
            "--screen a-001000100.png");
}

TEST(AtlasRule, TheWindowCommandNamesTheBuildsProgramTheRuleAndTheAtlasClock) {
  struct Case {
    const char* rule;
    AtlasSettings settings;
    const char* command;
  };
  // The build shows only in the program's name, and the sweeps of the last case leave no trace in
  // its command.
  const Case cases[] = {
      {"e-100100100", {}, "ruitvlk --rule e-100100100 --clock 12:00:00.00"},
      {"a-001000100",
       {.build = 1, .clock = "23:59:59.99"},
       "ruitvlk --rule a-001000100 --clock 23:59:59.99"},
      {"i-110111011",
       {.build = 2, .clock = "07:30:00.25", .sweeps = 250},
       "ruitvlk2 --rule i-110111011 --clock 07:30:00.25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowCommand(*ruleNamed(c.rule), c.settings), c.command) << c.rule;
  }
}

}  // namespace
}  // namespace ruitvlk::atlas
