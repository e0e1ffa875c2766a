#include "command_line/option_table.h"

#include <gtest/gtest.h>

#include <limits>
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
          {"--help", "", "print this text", record("help"), /*endsCommandLine=*/true, "-h"}};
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
      // A refusal that quotes an argument stays one line of text, whatever the argument holds.
      {{"--f\nast\x1b[2J"}, {}, "unknown option '--f\\x0aast\\x1b[2J' (see --help)"},
      // A value after '=' in the same argument, split at the first '='.
      {{"--size=4", "--size=", "--size=a=b"}, {"size=4", "size=", "size=a=b"}, std::nullopt},
      {{"--loud=yes"}, {}, "--loud takes no value"},
      {{"--fast=1"}, {}, "unknown option '--fast' (see --help)"},
      {{"-h", "--fast"}, {"help="}, std::nullopt},
      // Only a long option carries its value so.
      {{"-h=1"}, {}, "unknown option '-h=1' (see --help)"},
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
            "  --size N    how big\n"
            "  --loud      first line\n"
            "              second line\n"
            "  --help, -h  print this text\n");
}

TEST(OptionTable, AWholeNumberOutOfRangeSaysWhichWayAndItsLimit) {
  const struct {
    const char* text;
    int high;
    std::optional<std::string> refusal;  // nothing: read as 5
  } cases[] = {
      {"5", 10, std::nullopt},
      {"11", 10, "--n 11 is too large: at most 10"},
      {"0", 10, "--n 0 is too small: at least 1"},
      // Beyond what an int holds, either way.
      {"99999999999999999999", 10, "--n 99999999999999999999 is too large: at most 10"},
      {"-99999999999999999999", 10, "--n -99999999999999999999 is too small: at least 1"},
      {"", 10, "--n must be a whole number from 1 to 10, not ''"},
      {"5x", 10, "--n must be a whole number from 1 to 10, not '5x'"},
      {"+5", 10, "--n must be a whole number from 1 to 10, not '+5'"},
      {" 5", 10, "--n must be a whole number from 1 to 10, not ' 5'"},
      // Without an upper bound of its own, only the lower one is named.
      {"x", std::numeric_limits<int>::max(), "--n must be a whole number of at least 1, not 'x'"},
      {"2147483648", std::numeric_limits<int>::max(),
       "--n 2147483648 is too large: at most 2147483647"},
  };
  for (const auto& c : cases) {
    int target = 7;
    EXPECT_EQ(readWholeNumber("--n", c.text, 1, c.high, target), c.refusal) << c.text;
    EXPECT_EQ(target, c.refusal ? 7 : 5) << c.text;
  }
}

}  // namespace
}  // namespace ruitvlk
