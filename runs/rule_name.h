// The rules of the atlas: a geval letter and a setting of the nine table entries, 4,096 in all,
// with the keys that reach each from the program's start-up settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "engine/automaton_state.h"

namespace ruitvlk {

inline constexpr int kTableSettings = 1 << kStateCount;  // 512
inline constexpr int kRuleCount = static_cast<int>(kGevals.size()) * kTableSettings;

struct Rule {
  char geval;
  std::uint16_t onEntries;  // bit k set: entry k is On

  bool isOn(int k) const { return ((onEntries >> k) & 1) != 0; }
  friend bool operator==(const Rule&, const Rule&) = default;
};

// Rule number i (0 <= i < kRuleCount): the geval letters in the program's order, and within
// each letter the table settings by their bits.
Rule ruleAt(int index);

// The rule as a name that is also a file name: the letter, then one digit per entry 0..8,
// 1 for On: "a-001000100" is the start-up rule.
std::string ruleName(const Rule& rule);

// The rule of a name that ruleName gives; nothing for any other text.
std::optional<Rule> ruleNamed(std::string_view name);

// The On entries as their digits, "26"; "-" when none is On.
std::string onEntryDigits(const Rule& rule);

// The keys that lead from the start-up settings (case "a", entries 2 and 6 On) to the rule:
// its geval letter unless it is "a", then the digit of every entry that differs, lowest first.
std::vector<KeyValue> keysFromStartUp(const Rule& rule);

// The keys typed one per display pass from pass 1, as a replay key script: "1:e 2:0 3:3".
std::string keyScript(const std::vector<KeyValue>& keys);

}  // namespace ruitvlk
