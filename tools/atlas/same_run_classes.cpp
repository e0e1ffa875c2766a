#include "tools/atlas/same_run_classes.h"

#include <array>
#include <cstdint>
#include <map>

#include "engine/cell_rule.h"
#include "program/key_commands.h"
#include "runs/rule_name.h"
#include "tools/atlas/end_class.h"
#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {
namespace {

// The new value of every neighbourhood under one setting of geval and the table, a colour
// number 0..11 in a byte each.
using NewValues = std::array<std::uint8_t, 2 * 5 * 5>;
// What the run of a rule depends on: the new values in each of the first kMostKeys sweeps,
// after which the rule's keys are all typed and the settings stay, each as the number of its
// first sighting.
using RunSignature = std::vector<int>;

class SignatureMaker {
 public:
  explicit SignatureMaker(bool keyCountMatters) : keyCountMatters_(keyCountMatters) {}

  RunSignature signatureOf(const Rule& rule) {
    const std::vector<KeyValue> keys = keysFromStartUp(rule);
    RunSignature signature;
    if (keyCountMatters_) {
      signature.push_back(static_cast<int>(keys.size()));
    }
    Automaton state;
    setStartValues(state, 0.0f);
    // Sweep s runs under the settings that pass s's key leaves, pass s taking key s.
    for (std::size_t sweep = 1; sweep <= static_cast<std::size_t>(kMostKeys); ++sweep) {
      if (sweep <= keys.size()) {
        applyKeyCommand(state, keys[sweep - 1]);
      }
      signature.push_back(numberOf(newValues(RuleLookup(state.geval, state.table))));
    }
    return signature;
  }

 private:
  static NewValues newValues(const RuleLookup& lookup) {
    NewValues values{};
    std::size_t at = 0;
    for (const bool odd : {false, true}) {
      for (int b1 = 0; b1 <= 4; ++b1) {
        for (int b2 = 0; b2 <= 4; ++b2) {
          values[at++] = static_cast<std::uint8_t>(lookup.newValue(odd, b1, b2));
        }
      }
    }
    return values;
  }

  int numberOf(const NewValues& values) {
    return numbers_.try_emplace(values, static_cast<int>(numbers_.size())).first->second;
  }

  bool keyCountMatters_;
  std::map<NewValues, int> numbers_;
};

}  // namespace

std::vector<std::vector<int>> sameRunClasses(long sweeps) {
  SignatureMaker maker(sweeps < kPeriodSweeps + kMostKeys);
  std::map<RunSignature, std::size_t> classOf;
  std::vector<std::vector<int>> classes;
  for (int index = 0; index < kRuleCount; ++index) {
    const auto [at, added] = classOf.try_emplace(maker.signatureOf(ruleAt(index)), classes.size());
    if (added) {
      classes.emplace_back();
    }
    classes[at->second].push_back(index);
  }
  return classes;
}

}  // namespace ruitvlk::atlas
