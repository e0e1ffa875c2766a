// The four programs read their command lines alike, as a user types them: -h and --help,
// a value after '=' or as the next argument, and a refusal that says what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using ruitvlk::window_test::CommandResult;
using ruitvlk::window_test::currentEnvironment;
using ruitvlk::window_test::runCommand;
using namespace std::chrono_literals;

// The name must open both the usage text and each refusal; the path is what is actually started.
struct Program {
  const char* name;
  const char* path;
  // A number option and its largest value.
  const char* numberOption;
  // Kept as text because it is pasted into the expected refusal, so it has to match the program's
  // own limit digit for digit.
  const char* largest;
};

const Program kPrograms[] = {
    {"ruitvlk", RUITVLK_PROGRAM, "--rate", "100000"},
    {"ruitvlk2", RUITVLK2_PROGRAM, "--rate", "100000"},
    {"ruitvlk-replay", RUITVLK_REPLAY, "--passes", "9223372036854775807"},
    {"ruitvlk-atlas", RUITVLK_ATLAS, "--jobs", "64"},
};

CommandResult run(const Program& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{program.path};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // No display: a window program that got past its command line would say so and end.
  ruitvlk::window_test::Environment environment = currentEnvironment();
  ruitvlk::window_test::removeVariable(environment, "DISPLAY");
  ruitvlk::window_test::removeVariable(environment, "WAYLAND_DISPLAY");
  auto result = runCommand(argv, environment, 60s);
  EXPECT_TRUE(result) << program.name << " did not end";
  return result.value_or(CommandResult{-1, {}, {}});
}

TEST(EveryProgram, HelpIsAlsoDashH) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const CommandResult longForm = run(program, {"--help"});
    const CommandResult shortForm = run(program, {"-h"});
    EXPECT_EQ(shortForm.status, 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(shortForm.output.rfind(std::string("usage: ") + program.name, 0), 0u)
        << shortForm.output;
    // Status and wording are checked on the short form only; this equality carries the wording
    // checks over to --help.
    EXPECT_EQ(shortForm.output, longForm.output);
    EXPECT_NE(shortForm.output.find("  --help, -h "), std::string::npos) << shortForm.output;
  }
}

TEST(EveryProgram, RefusalsSayWhatIsWrongInOneLine) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const std::string option = program.numberOption;
    // Twenty digits, one more than the largest 64-bit limit in the table, so it is too large for
    // all four programs.
    const std::string huge = "99999999999999999999";
    // Each refusal is only the beginning of the expected message. "must be a whole number " stops
    // before the range, whose wording depends on the program's limits.
    const struct {
      std::vector<std::string> arguments;
      std::string refusal;
    } cases[] = {
        {{option, huge}, option + " " + huge + " is too large: at most " + program.largest},
        {{option + "=" + huge}, option + " " + huge + " is too large: at most " + program.largest},
        {{option + "=0"}, option + " 0 is too small: at least 1"},
        {{option + "=ten"}, option + " must be a whole number "},
        {{"--version=2"}, "--version takes no value"},
        {{"--frobnicate=3"}, "unknown option '--frobnicate' (see --help)"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.arguments.front());
      const CommandResult refused = run(program, c.arguments);
      EXPECT_EQ(refused.status, 2);
      EXPECT_EQ(refused.errors.rfind(std::string(program.name) + ": " + c.refusal, 0), 0u)
          << refused.errors;
      // The first newline must be the last character, which allows exactly one line. Empty text
      // would pass too, since npos equals 0 - 1 in size_t, but the prefix check above rejects it.
      EXPECT_EQ(refused.errors.find('\n'), refused.errors.size() - 1) << refused.errors;
      EXPECT_EQ(refused.output, "");
    }
  }
}

}  // namespace
