#include "command_line/option_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ruitvlk {
namespace {

struct Parsed {
  std::vector<std::string> seen;  // "name=value" in the order applied
};

std::vector<CommandOption> table(Parsed& parsed) {
  const auto record = [&parsed](std::string name) {
    return [&parsed, name](const std::string& value) -> std::optional<std::string> {
      if (value == "bad") {
        return name + " refuses 'bad'";
      }
      parsed.seen.push_back(name + "=" + value);
      return std::nullopt;
    };
  };
  return {{"--size", "N", "how big", record("size")},
          {"--loud", "", "first line\nsecond line", record("loud")},
          {"--help", "", "print this text", record("help"), /*endsCommandLine=*/true}};
}

TEST(OptionTable, AppliesOptionsInOrderAndStopsAtOneThatEndsTheCommandLine) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> seen;
    std::optional<std::string> refusal;
  } cases[] = {
      {{}, {}, std::nullopt},
      {{"--loud", "--size", "3", "--size", ""}, {"loud=", "size=3", "size="}, std::nullopt},
      // A value is taken as it stands, even when it looks like an option.
      {{"--size", "--loud"}, {"size=--loud"}, std::nullopt},
      {{"--size"}, {}, "--size needs a value"},
      {{"--loud", "--fast"}, {"loud="}, "unknown option '--fast' (see --help)"},
      {{"--size", "bad", "--loud"}, {}, "size refuses 'bad'"},
      {{"--help", "--fast"}, {"help="}, std::nullopt},
      {{"--fast", "--help"}, {}, "unknown option '--fast' (see --help)"},
  };
  for (const auto& c : cases) {
    Parsed parsed;
    EXPECT_EQ(parseCommandLine(table(parsed), c.args), c.refusal)
        << ::testing::PrintToString(c.args);
    EXPECT_EQ(parsed.seen, c.seen) << ::testing::PrintToString(c.args);
  }
}

TEST(OptionTable, UsageListsEveryOptionAlignedWithContinuationLines) {
  Parsed parsed;
  EXPECT_EQ(usageText("tool", "Does a thing.\n", table(parsed)),
            "usage: tool [--size N] [--loud] [--help]\n"
            "Does a thing.\n"
            "  --size N  how big\n"
            "  --loud    first line\n"
            "            second line\n"
            "  --help    print this text\n");
}

}  // namespace
}  // namespace ruitvlk
