// Runs a command line as a user would, for the tests of the command-line tools: its exit
// status and what it wrote on standard error (standard output is dropped).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ruitvlk::testing {

struct ToolRun {
  int status;
  std::string stderrText;
};

inline ToolRun runTool(const std::string& commandLine) {
  namespace fs = std::filesystem;
  const fs::path errors = fs::temp_directory_path() / ("tool-stderr-" + std::to_string(::getpid()));
  const std::string command = commandLine + " >/dev/null 2>" + errors.string();
  const int raw = std::system(command.c_str());
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(errors);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

}  // namespace ruitvlk::testing
