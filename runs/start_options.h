// How a run starts, as the replay tool and the window programs both take it from their command
// lines: the clock the start-up reads, the keys typed from the first pass, and an atlas rule
// reached by its keys. One set of option entries, so that both read them alike.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/option_table.h"
#include "runs/rule_name.h"
#include "session/key_tokens.h"

namespace ruitvlk {

struct StartOptions {
  // The time of day the start-up reads, in microseconds since midnight; now when unset.
  std::optional<std::int64_t> clockMicroseconds;
  // The second build's tick count, given directly.
  std::optional<std::uint32_t> ticks;
  std::optional<Rule> rule;
  std::vector<ScriptedKey> keys;  // in script order; the rule's keys once finished
};

// --rule, --clock, --ticks and --keys into `options`; `given` hears the name of each one given.
std::vector<CommandOption> startOptionEntries(StartOptions& options,
                                              std::function<void(std::string_view)> given);

// Checks the options together for build `build` and puts the rule's keys before the script's:
// the rule's k keys take display passes 1 to k, and a --keys token at one of those passes is
// refused. Returns the one-line reason of a refusal.
std::optional<std::string> finishStartOptions(StartOptions& options, int build);

}  // namespace ruitvlk
