/*
 * Turns a rule into its number, its name and the keys that reach it, and reads a name back. The
 * keys are the difference between the rule and the settings that setStartValues gives, so they
 * follow the program's start values. keyScript then spreads such keys over the display passes.
 */
#include "runs/rule_name.h"

namespace ruitvlk {
namespace {

// The settings that the program starts with, taken from the program's own start values.
const Rule& startRule() {
  // Worked out at the first call and kept for the later ones.
  static const Rule kRule = [] {
    Automaton state;
    setStartValues(state, 0.0f);
    Rule start{state.geval, 0};
    for (int k = 0; k < kStateCount; ++k) {
      if (state.table[k] != 0.0f) {
        start.onEntries |= static_cast<std::uint16_t>(1 << k);
      }
    }
    return start;
  }();
  return kRule;
}

}  // namespace

Rule ruleAt(int index) {
  // Number 517 is 1 * 512 + 5: the second letter, with entries 0 and 2 On. An index outside the
  // range would read past kGevals.
  return {kGevals[index / kTableSettings], static_cast<std::uint16_t>(index % kTableSettings)};
}

std::string ruleName(const Rule& rule) {
  std::string name{rule.geval, '-'};
  for (int k = 0; k < kStateCount; ++k) {
    name += rule.isOn(k) ? '1' : '0';
  }
  return name;
}

std::optional<Rule> ruleNamed(std::string_view name) {
  // The length is checked first, so that the indexing here and below stays inside the name.
  if (name.size() != 2 + kStateCount || !isGeval(name[0]) || name[1] != '-') {
    return std::nullopt;
  }
  Rule rule{name[0], 0};
  for (int k = 0; k < kStateCount; ++k) {
    const char bit = name[2 + k];
    if (bit != '0' && bit != '1') {
      return std::nullopt;
    }
    rule.onEntries |= static_cast<std::uint16_t>((bit - '0') << k);
  }
  return rule;
}

std::string onEntryDigits(const Rule& rule) {
  std::string digits;
  for (int k = 0; k < kStateCount; ++k) {
    if (rule.isOn(k)) {
      digits += static_cast<char>('0' + k);
    }
  }
  return digits.empty() ? "-" : digits;
}

std::vector<KeyValue> keysFromStartUp(const Rule& rule) {
  std::vector<KeyValue> keys;
  if (rule.geval != startRule().geval) {
    keys.emplace_back(1, rule.geval);
  }
  // The bits that differ are the entries to toggle: from entries 2 and 6 On (68) to 2 and 3 On
  // (12), 68 ^ 12 is 72, which gives the keys 3 and 6.
  const std::uint16_t toggled = rule.onEntries ^ startRule().onEntries;
  for (int k = 0; k < kStateCount; ++k) {
    if (((toggled >> k) & 1) != 0) {
      keys.emplace_back(1, static_cast<char>('0' + k));
    }
  }
  return keys;
}

std::string keyScript(const std::vector<KeyValue>& keys) {
  std::string script;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    script += (i > 0 ? " " : "") + std::to_string(i + 1) + ":" + keys[i];
  }
  return script;
}

}  // namespace ruitvlk
