/*
 * Reads the options that set how a run starts, in two steps. The entries from startOptionEntries
 * each parse one value into the shared StartOptions and report it through `given`. Once all the
 * options are read, finishStartOptions checks those that depend on each other or on the build, and
 * puts the rule's keys in front of the typed ones.
 */
#include "runs/start_options.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "builds/clock.h"
#include "runs/replay_options.h"
#include "session/clock_text.h"

namespace ruitvlk {

namespace {

// "a z e r t y u i", for a refusal that names the letters a rule may start with.
std::string gevalLetters() {
  std::string letters;
  for (const char letter : kGevals) {
    letters += (letters.empty() ? "" : " ") + std::string(1, letter);
  }
  return letters;
}

}  // namespace

std::vector<CommandOption> startOptionEntries(StartOptions& options,
                                              std::function<void(std::string_view)> given) {
  using Refusal = std::optional<std::string>;
  // Each entry holds a reference to `options` and its own copy of `given`: `options` must outlive
  // the returned list, and `given` must hold a function, as calling an empty one throws.
  return {
      {"--rule", "NAME",
       "start at an atlas rule, e.g. e-001000100: the geval letter, then 0 or 1\n"
       "for table entries 0 to 8; the keys that lead there from the start-up\n"
       "settings are typed one per display pass from pass 1, and --keys may\n"
       "type further keys only after them",
       [&options, given](const std::string& value) -> Refusal {
         // The result is stored before it is checked, so a refused name leaves the rule unset,
         // even if an earlier --rule had set it, and `given` hears of the option all the same.
         // --clock works in the same way.
         options.rule = ruleNamed(value);
         given("--rule");
         if (!options.rule) {
           return "--rule must name a rule such as e-001000100 (a geval letter, one of " +
                  gevalLetters() + ", then '-' and nine digits 0 or 1), not '" + value + "'";
         }
         return std::nullopt;
       }},
      {"--clock", "HH:MM:SS.CC", "the time of day the start-up reads (default: now)",
       [&options, given](const std::string& value) -> Refusal {
         options.clockMicroseconds = parseClock(value);
         given("--clock");
         if (!options.clockMicroseconds) {
           return "--clock must be a time of day HH:MM:SS.CC, not '" + value + "'";
         }
         return std::nullopt;
       }},
      {"--ticks", "T",
       "build 2 only, instead of --clock: the timer tick count since midnight,\n"
       "0 <= T < " +
           std::to_string(kTicksPerDay),
       [&options, given](const std::string& value) -> Refusal {
         // Parsed into a local, so that a refused value leaves the earlier ticks as they were and
         // `given` is not called.
         std::uint32_t ticks = 0;
         if (auto refused =
                 readWholeNumber<std::uint32_t>("--ticks", value, 0, kTicksPerDay - 1, ticks)) {
           return refused;
         }
         options.ticks = ticks;
         given("--ticks");
         return std::nullopt;
       }},
      {"--keys", "SCRIPT",
       "space-separated tokens N:KEY, KEY typed during display pass N just\n"
       "before its key poll; KEY is one printable character or one of space\n"
       "enter esc tab backspace up down left right home end pgup pgdn ins del\n"
       "f1..f12 shift ctrl alt break close; at most 15 keys wait in the\n"
       "keyboard queue, further ones typed in the same pass are dropped",
       [&options, given](const std::string& value) -> Refusal {
         auto keys = replay::parseKeyScript(value);
         if (auto* error = std::get_if<std::string>(&keys)) {
           return *error;
         }
         // A second --keys replaces the keys of the first; the two scripts are not joined.
         options.keys = std::move(std::get<std::vector<ScriptedKey>>(keys));
         given("--keys");
         return std::nullopt;
       }},
  };
}

// Call this once, after the last option: the rule stays set, so a second call would find the
// rule's own keys in options.keys and refuse them as typed too early.
std::optional<std::string> finishStartOptions(StartOptions& options, int build) {
  if (options.ticks && build != 2) {
    // The window programs are one build each, the replay tool chooses with --build.
    return "--ticks is for the second build only (ruitvlk2, or ruitvlk-replay --build 2); the "
           "first build reads --clock";
  }
  if (options.ticks && options.clockMicroseconds) {
    return "--clock and --ticks exclude each other";
  }
  if (!options.rule) {
    return std::nullopt;
  }
  const std::vector<KeyValue> ruleKeys = keysFromStartUp(*options.rule);
  // One key a pass, so the number of keys is also the last pass they use. The rule e-001100000
  // needs e, 3 and 6, in passes 1 to 3, and --keys may start at pass 4. The start-up rule needs no
  // keys, which leaves pass 1 free.
  const long lastRulePass = static_cast<long>(ruleKeys.size());
  const auto early = std::find_if(options.keys.begin(), options.keys.end(),
                                  [&](const ScriptedKey& key) { return key.pass <= lastRulePass; });
  if (early != options.keys.end()) {
    return "--keys types at pass " + std::to_string(early->pass) + ", but --rule " +
           ruleName(*options.rule) + " types its keys in " +
           (lastRulePass == 1 ? "pass 1" : "passes 1 to " + std::to_string(lastRulePass)) +
           "; start --keys at pass " + std::to_string(lastRulePass + 1) + " or later";
  }
  std::vector<ScriptedKey> keys;
  for (std::size_t i = 0; i < ruleKeys.size(); ++i) {
    keys.push_back({static_cast<long>(i + 1), keyEvent(ruleKeys[i])});
  }
  // The check above puts every typed key after the rule's last pass, so appending them keeps the
  // rule's keys ahead, and the typed keys stay in the order they were given.
  keys.insert(keys.end(), options.keys.begin(), options.keys.end());
  options.keys = std::move(keys);
  return std::nullopt;
}

}  // namespace ruitvlk
