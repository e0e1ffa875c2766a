// Runs a command line as a user would, through the shell, for the tests of the command-line
// tools: its exit status and what it wrote on standard error (standard output is dropped).
// Status -1 when it is still running after a minute (it is killed).
#pragma once

#include <chrono>
#include <string>

#include "tests/support/child_process.h"

namespace ruitvlk::testing {

struct ToolRun {
  int status;
  std::string stderrText;
};

inline ToolRun runTool(const std::string& commandLine) {
  const auto run = window_test::runCommand(
      {"/bin/sh", "-c", commandLine}, window_test::currentEnvironment(), std::chrono::minutes(1));
  if (!run) {
    return {-1, "still running after a minute"};
  }
  return {run->status, run->errors};
}

}  // namespace ruitvlk::testing
