/*
 * Splits a key into a settings change and an outcome: applyKeyCommand never touches the console,
 * and handleKey does what needs it, such as the random draw, the pause and the end.
 */
#include "program/key_commands.h"

namespace ruitvlk {
namespace {

// The fill fraction's step and limits, held in single precision.
constexpr float kUpperLimit = 0.9f;
constexpr float kStep = 0.1f;

}  // namespace

KeyOutcome applyKeyCommand(Automaton& state, std::string_view key) {
  // An empty key returns here, so key[0] below always exists.
  if (key.size() != 1) {
    return KeyOutcome::None;
  }
  const char c = key[0];
  if (c >= '0' && c <= '8') {
    toggleEntry(state.table, c - '0');
    return KeyOutcome::None;
  }
  switch (c) {
    case ' ':
      return KeyOutcome::End;
    case '+':
      // The limit is tested before the step, so 0.85 still rises to about 0.95.
      if (state.startvul < kUpperLimit) {
        state.startvul = state.startvul + kStep;
        return KeyOutcome::Restart;
      }
      return KeyOutcome::None;
    case '-':
      // Only a value above the step is lowered, which keeps the result above zero: 0.25 becomes
      // about 0.15, while 0.1 stays.
      if (state.startvul > kStep) {
        state.startvul = state.startvul - kStep;
        return KeyOutcome::Restart;
      }
      return KeyOutcome::None;
    case '.':
      return KeyOutcome::DrawAndRestart;
    case 'p':
      return KeyOutcome::Pause;
    default:
      if (isGeval(c)) {
        state.geval = c;
      }
      return KeyOutcome::None;
  }
}

bool handleKey(Console& console, Automaton& state) {
  switch (applyKeyCommand(state, console.pollKey())) {
    case KeyOutcome::None:
      return false;
    case KeyOutcome::Restart:
      return true;
    case KeyOutcome::DrawAndRestart:
      state.startvul = static_cast<float>(console.nextRandom());
      return true;
    case KeyOutcome::Pause:
      console.waitKeyDown();
      console.pollKey();  // the key that ended the pause is thrown away unread
      return false;
    case KeyOutcome::End:
      console.endProgram(EndReason::Quit);
  }
  return false;
}

}  // namespace ruitvlk
