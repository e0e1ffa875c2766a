/*
 * Applies key strings to an automaton's settings and checks both the changed state and the outcome
 * returned. Each test begins from the start values, and presses on the same state build on one
 * another, so their order matters. Digits and letters change the state yet return None, whereas a
 * fill step that is taken returns Restart.
 */
#include "program/key_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ruitvlk {
namespace {

Automaton startAutomaton(float startvul = 0.5f) {
  Automaton state;
  setStartValues(state, startvul);
  return state;
}

TEST(KeyCommands, DigitsToggleTheirEntryAndLettersSetTheCase) {
  Automaton state = startAutomaton();
  EXPECT_EQ(applyKeyCommand(state, "2"), KeyOutcome::None);
  EXPECT_EQ(state.table, (StateTable{0, 0, 0, 0, 0, 0, 9, 0, 0}));
  EXPECT_EQ(applyKeyCommand(state, "8"), KeyOutcome::None);
  EXPECT_EQ(state.table[8], 11.0f);
  // Entry 2 starts at 3, so the first press cleared it and this one brings the 3 back; entry 8
  // went from 0 to 11.
  EXPECT_EQ(applyKeyCommand(state, "2"), KeyOutcome::None);
  EXPECT_EQ(state.table[2], 3.0f);
  for (char letter : kGevals) {
    EXPECT_EQ(applyKeyCommand(state, std::string(1, letter)), KeyOutcome::None);
    EXPECT_EQ(state.geval, letter);
  }
}

TEST(KeyCommands, OnlyExactWholeStringsAct) {
  // The last two are given their length: made from the bare literal, the string would end at its
  // zero byte and only repeat the empty case.
  const std::string ignored[] = {"",
                                 "A",
                                 "Z",
                                 "P",
                                 "9",
                                 "\r",
                                 "\x1b",
                                 "x",
                                 "22",
                                 "a ",
                                 std::string("\0H", 2),
                                 std::string("\0;", 2)};
  for (const std::string& key : ignored) {
    Automaton state = startAutomaton();
    const Automaton before = state;
    EXPECT_EQ(applyKeyCommand(state, key), KeyOutcome::None) << key;
    EXPECT_EQ(state.table, before.table);
    EXPECT_EQ(state.geval, before.geval);
    EXPECT_EQ(state.startvul, before.startvul);
  }
  Automaton state = startAutomaton();
  EXPECT_EQ(applyKeyCommand(state, " "), KeyOutcome::End);
  EXPECT_EQ(applyKeyCommand(state, "p"), KeyOutcome::Pause);
  EXPECT_EQ(applyKeyCommand(state, "."), KeyOutcome::DrawAndRestart);
}

TEST(KeyCommands, FillStepsDriftInSinglePrecisionAndStopAtTheirLimits) {
  Automaton state = startAutomaton(0.5f);
  const float upward[] = {0.600000024f, 0.700000048f, 0.800000072f, 0.900000095f};
  for (float expected : upward) {
    EXPECT_EQ(applyKeyCommand(state, "+"), KeyOutcome::Restart);
    EXPECT_EQ(state.startvul, expected);
  }
  // The four rounded steps ended just above 0.9, so a fifth is refused and startvul keeps its
  // value.
  EXPECT_EQ(applyKeyCommand(state, "+"), KeyOutcome::None);
  EXPECT_EQ(state.startvul, 0.900000095f);

  state.startvul = 0.5f;
  const float downward[] = {0.400000006f, 0.300000012f, 0.200000018f, 0.100000016f};
  for (float expected : downward) {
    EXPECT_EQ(applyKeyCommand(state, "-"), KeyOutcome::Restart);
    EXPECT_EQ(state.startvul, expected);
  }
  EXPECT_EQ(applyKeyCommand(state, "-"), KeyOutcome::Restart);  // 0.100000016 is above 0.1
  EXPECT_NEAR(state.startvul, 0.000000015, 1e-9);
  EXPECT_EQ(applyKeyCommand(state, "-"), KeyOutcome::None);

  // The limits themselves, as held in single precision, do nothing.
  state.startvul = 0.9f;
  // 0.9f is about 0.899999976, below the double 0.9, and 0.1f about 0.100000001, above the double
  // 0.1: limits compared in double precision would let both steps through.
  EXPECT_EQ(applyKeyCommand(state, "+"), KeyOutcome::None);
  state.startvul = 0.1f;
  EXPECT_EQ(applyKeyCommand(state, "-"), KeyOutcome::None);
  // The largest value "+" can reach stays below 1.
  state.startvul = std::nextafter(0.9f, 0.0f);
  EXPECT_EQ(applyKeyCommand(state, "+"), KeyOutcome::Restart);
  EXPECT_LT(state.startvul, 1.0f);
  EXPECT_EQ(state.startvul, 0.99999994f);
}

}  // namespace
}  // namespace ruitvlk
