// How a run starts, as both the replay tool and the window programs read it: an atlas rule's
// keys, then the key script, and the checks of the options together.
#include "runs/start_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruitvlk {
namespace {

// The options after the entries have taken `args` and the finish; or the refusal.
std::variant<StartOptions, std::string> read(const std::vector<std::string>& args, int build) {
  StartOptions options;
  const std::vector<CommandOption> table = startOptionEntries(options, [](std::string_view) {});
  if (auto refused = parseCommandLine(table, args)) {
    return *refused;
  }
  if (auto refused = finishStartOptions(options, build)) {
    return *refused;
  }
  return options;
}

std::string tokens(const StartOptions& options) {
  std::string text;
  for (const ScriptedKey& key : options.keys) {
    text += (text.empty() ? "" : " ") + std::to_string(key.pass) + ":" + keyName(key.event).value();
  }
  return text;
}

TEST(StartOptions, TheRulesKeysComeOnePerPassFromPassOneAndTheScriptAfterThem) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
  };
  const Case cases[] = {
      {{"--rule", "a-001000100"}, ""},
      {{"--rule", "e-001000100"}, "1:e"},
      {{"--rule=e-101000101", "--keys", "4:p 9:space"}, "1:e 2:0 3:8 4:p 9:space"},
      {{"--rule", "a-000000000"}, "1:2 2:6"},
      {{"--keys", "1:e 2:p"}, "1:e 2:p"},
  };
  for (const Case& c : cases) {
    const auto read1 = read(c.args, 1);
    ASSERT_TRUE(std::holds_alternative<StartOptions>(read1)) << std::get<std::string>(read1);
    EXPECT_EQ(tokens(std::get<StartOptions>(read1)), c.keys) << c.args[0];
  }
}

TEST(StartOptions, RefusesWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    int build;
    std::string refusal;
  };
  const Case cases[] = {
      {{"--rule", "e-00100010"}, 1, "--rule must name a rule such as e-001000100"},
      // The letters are named, so that a capital or an unknown letter shows what would do.
      {{"--rule", "q-001000100"}, 1, "one of a z e r t y u i, then '-'"},
      {{"--rule", "E-001000100"}, 1, "not 'E-001000100'"},
      {{"--rule", "e-101000101", "--keys", "3:p"},
       1,
       "--keys types at pass 3, but --rule e-101000101 types its keys in passes 1 to 3; start "
       "--keys at pass 4 or later"},
      {{"--rule", "e-001000100", "--keys", "1:p"}, 1, "in pass 1; start --keys at pass 2"},
      // Said so that both the window programs' user and the replay tool's know what to do.
      {{"--ticks", "5"},
       1,
       "--ticks is for the second build only (ruitvlk2, or ruitvlk-replay --build 2)"},
      {{"--ticks", "5", "--clock", "12:00:00.00"}, 2, "--clock and --ticks exclude each other"},
      {{"--clock", "25:00:00.00"}, 1, "--clock must be a time of day HH:MM:SS.CC"},
  };
  for (const Case& c : cases) {
    const auto result = read(c.args, c.build);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.refusal;
    const std::string& refusal = std::get<std::string>(result);
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
  }
}

}  // namespace
}  // namespace ruitvlk
