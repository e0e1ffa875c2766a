#include "tools/atlas/same_run_classes.h"

#include <cstdint>
#include <map>

#include "engine/cell_rule.h"
#include "program/key_commands.h"
#include "runs/rule_name.h"
#include "tools/atlas/end_class.h"
#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {
namespace {

// What the run of a rule depends on: the new value of every neighbourhood in each of the
// first kMostKeys sweeps, after which the rule's keys are all typed and the settings stay.
using RunSignature = std::vector<std::int16_t>;

RunSignature signatureOf(const Rule& rule, bool keyCountMatters) {
  const std::vector<KeyValue> keys = keysFromStartUp(rule);
  RunSignature signature;
  if (keyCountMatters) {
    signature.push_back(static_cast<std::int16_t>(keys.size()));
  }
  Automaton state;
  setStartValues(state, 0.0f);
  // Sweep s runs under the settings that pass s's key leaves, pass s taking key s.
  for (std::size_t sweep = 1; sweep <= static_cast<std::size_t>(kMostKeys); ++sweep) {
    if (sweep <= keys.size()) {
      applyKeyCommand(state, keys[sweep - 1]);
    }
    const RuleLookup lookup(state.geval, state.table);
    for (const bool odd : {false, true}) {
      for (int b1 = 0; b1 <= 4; ++b1) {
        for (int b2 = 0; b2 <= 4; ++b2) {
          signature.push_back(lookup.newValue(odd, b1, b2));
        }
      }
    }
  }
  return signature;
}

}  // namespace

std::vector<std::vector<int>> sameRunClasses(long sweeps) {
  const bool keyCountMatters = sweeps < kPeriodSweeps + kMostKeys;
  std::map<RunSignature, std::size_t> classOf;
  std::vector<std::vector<int>> classes;
  for (int index = 0; index < kRuleCount; ++index) {
    const auto [at, added] =
        classOf.try_emplace(signatureOf(ruleAt(index), keyCountMatters), classes.size());
    if (added) {
      classes.emplace_back();
    }
    classes[at->second].push_back(index);
  }
  return classes;
}

}  // namespace ruitvlk::atlas
