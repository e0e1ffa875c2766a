// Child processes for the window tests: started with posix_spawn, their output collected, and
// every wait bounded by a deadline so that no test can hang on a program that does not end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ruitvlk::window_test {

// "NAME=value" entries.
using Environment = std::vector<std::string>;

Environment currentEnvironment();
void setVariable(Environment& environment, std::string_view name, std::string_view value);
void removeVariable(Environment& environment, std::string_view name);

// The program could not be started; `error` is the errno of the failure (ENOENT: not found).
struct SpawnError : std::runtime_error {
  SpawnError(const std::string& what, int errorNumber)
      : std::runtime_error(what), error(errorNumber) {}
  int error;
};

// What the child's standard input, output and error are.
enum class Streams {
  Pipes,        // input is /dev/null, output and error are pipes that this side reads
  Terminal,     // all three are one pseudo-terminal, so the program believes it runs on one
  Closed,       // all three are closed
  BrokenPipes,  // input is /dev/null, output and error are pipes that nobody reads
};

class ChildProcess {
 public:
  // Starts argv[0], searched on PATH. Throws SpawnError.
  ChildProcess(const std::vector<std::string>& argv, const Environment& environment,
               Streams streams = Streams::Pipes);
  // Kills and reaps a child that still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void sendSignal(int signal) const;
  bool running();
  // Waits for the end, collecting the output; false when the deadline passes first.
  bool waitForExit(std::chrono::milliseconds timeout);
  // The code it exited with, or 128 + the signal that ended it. Only after it has ended.
  int exitStatus() const { return exitStatus_; }
  // Standard output, or everything the pseudo-terminal received; empty where nobody reads.
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  // Collects standard output until it holds a whole line, and returns that line (without its
  // line feed); nothing when the deadline passes or the output ends first.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);

 private:
  // Waits up to `slice` for output and reads what has come; false once all output has ended.
  bool collect(std::chrono::milliseconds slice);
  bool reap(int options);

  pid_t pid_ = -1;
  bool ended_ = false;
  int exitStatus_ = -1;
  int outputFd_ = -1;
  int errorsFd_ = -1;
  std::string output_;
  std::string errors_;
};

struct CommandResult {
  int status;
  std::string output;
  std::string errors;
};

// Runs a command to its end: nothing when it is still running at the deadline (it is
// killed). Throws SpawnError.
std::optional<CommandResult> runCommand(const std::vector<std::string>& argv,
                                        const Environment& environment,
                                        std::chrono::milliseconds timeout);

}  // namespace ruitvlk::window_test
