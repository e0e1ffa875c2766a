/*
 * Starts programs with posix_spawnp on a chosen set of streams, gathers what they write and reaps
 * them. The constructor keeps the reading ends in outputFd_ and errorsFd_; waitForExit and
 * readLine then call collect, which appends to output_ and errors_ and sets a descriptor to -1
 * once its stream ends. A successful reap sets ended_ and the exit status together, and ended_
 * guards later signals and waits, because a reaped pid may be given to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace ruitvlk::window_test {

namespace {

using Clock = std::chrono::steady_clock;

// The '=' must follow the name directly: PATH matches "PATH=/bin" but not "PATHS=/bin". The size
// check comes first so that the index stays inside the entry.
bool hasName(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

// The pointers borrow the strings' own storage, so the strings must outlive the result and stay
// unchanged. The closing null is how the spawn call finds the end of the list.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (const std::string& s : strings) {
    result.push_back(const_cast<char*>(s.c_str()));
  }
  result.push_back(nullptr);
  return result;
}

void closeOnExec(int fd) {
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// The file actions and attributes of one spawn, released on every path.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling and nothing blocked, whatever the test
    // runner left us (a shell's background job ignores SIGINT, for one).
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the spawn would ignore the two signal sets.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

Environment currentEnvironment() {
  Environment result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    result.emplace_back(*entry);
  }
  return result;
}

// Removing first leaves one entry for the name, even if there were several.
void setVariable(Environment& environment, std::string_view name, std::string_view value) {
  removeVariable(environment, name);
  environment.push_back(std::string(name) + "=" + std::string(value));
}

void removeVariable(Environment& environment, std::string_view name) {
  std::erase_if(environment, [name](const std::string& entry) { return hasName(entry, name); });
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& environment,
                           Streams streams) {
  SpawnSetup setup;
  int childEnds[2] = {-1, -1};  // what the child writes to: stdout, stderr
  if (streams == Streams::Closed) {
    for (int fd = 0; fd <= 2; ++fd) {
      posix_spawn_file_actions_addclose(&setup.actions, fd);
    }
  } else if (streams == Streams::Terminal) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      throw SpawnError("openpty failed: " + std::string(std::strerror(errno)), errno);
    }
    closeOnExec(master);
    closeOnExec(slave);
    for (int fd = 0; fd <= 2; ++fd) {
      posix_spawn_file_actions_adddup2(&setup.actions, slave, fd);
    }
    // Output and errors both arrive at the master side, so errors_ stays empty for a terminal.
    outputFd_ = master;
    childEnds[0] = slave;
  } else {
    int out[2];
    int err[2];
    // The close-on-exec flag drops the original descriptors in the child, while the copies made by
    // dup2 do not carry it and survive as 1 and 2.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
      throw SpawnError("pipe failed: " + std::string(std::strerror(errno)), errno);
    }
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&setup.actions, err[1], 2);
    childEnds[0] = out[1];
    childEnds[1] = err[1];
    // With no reader left before the child starts, its writes raise SIGPIPE, which SpawnSetup has
    // put back to its default action of ending the process.
    if (streams == Streams::BrokenPipes) {
      close(out[0]);
      close(err[0]);
    } else {
      outputFd_ = out[0];
      errorsFd_ = err[0];
    }
  }
  const std::vector<char*> arguments = pointers(argv);
  const std::vector<char*> variables = pointers(environment);
  // The call returns its error number instead of setting errno, so the failure below is built from
  // the result.
  const int result = posix_spawnp(&pid_, arguments[0], &setup.actions, &setup.attributes,
                                  arguments.data(), variables.data());
  // This side must give up its copies of the writing ends, or reading would never see the end of
  // the stream after the child has gone.
  for (const int fd : childEnds) {
    if (fd >= 0) {
      close(fd);
    }
  }
  if (result != 0) {
    ended_ = true;
    throw SpawnError("cannot start " + argv[0] + ": " + std::strerror(result), result);
  }
}

ChildProcess::~ChildProcess() {
  if (!ended_) {
    // SIGKILL cannot be caught or ignored, so the blocking reap that follows does not depend on
    // the child's cooperation.
    kill(pid_, SIGKILL);
    reap(0);
  }
  for (const int fd : {outputFd_, errorsFd_}) {
    if (fd >= 0) {
      close(fd);
    }
  }
}

void ChildProcess::sendSignal(int signal) const {
  if (!ended_) {
    kill(pid_, signal);
  }
}

// Asking also reaps a child that has ended and stores its exit status, but reads no output; a
// later waitForExit still collects what is left.
bool ChildProcess::running() {
  return !ended_ && !reap(WNOHANG);
}

// The child is checked before the deadline, so a timeout of 0 still succeeds for one that has
// already ended. Each round waits at most 20 ms, or less when less time remains.
bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!ended_ && !reap(WNOHANG)) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      return false;
    }
    // Reading the output while waiting keeps a chatty child from blocking on a full pipe.
    collect(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
                     std::chrono::milliseconds(20)));
  }
  // What the child wrote before it ended.
  while (collect(std::chrono::milliseconds(0))) {
  }
  return true;
}

// The line is not taken out of output_, so a second call returns the same first line. Text already
// collected is searched before the deadline is checked.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (const std::size_t end = output_.find('\n'); end != std::string::npos) {
      return output_.substr(0, end);
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline || outputFd_ < 0) {
      return std::nullopt;
    }
    collect(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
  }
}

// True means that poll reported something, even if only the end of a stream; a quiet slice gives
// false as well.
bool ChildProcess::collect(std::chrono::milliseconds slice) {
  std::array<pollfd, 2> fds{};
  std::array<std::string*, 2> targets{};
  std::array<int*, 2> owners{};
  int count = 0;
  // Open descriptors are packed to the front, so errors take slot 0 once output has ended. The
  // pointer to the member lets the read loop mark it closed.
  for (auto [fd, target] : {std::pair{&outputFd_, &output_}, std::pair{&errorsFd_, &errors_}}) {
    if (*fd >= 0) {
      fds[count] = {*fd, POLLIN, 0};
      targets[count] = target;
      owners[count] = fd;
      ++count;
    }
  }
  // Sleeping keeps waitForExit from spinning when there is nothing to read.
  if (count == 0) {
    std::this_thread::sleep_for(slice);
    return false;
  }
  if (poll(fds.data(), count, static_cast<int>(slice.count())) <= 0) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    // A hang-up is reported without being asked for, so testing for any event also leads to the
    // read that finds the end.
    if (fds[i].revents == 0) {
      continue;
    }
    std::array<char, 65536> buffer;
    const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
    if (got > 0) {
      targets[i]->append(buffer.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      // The end of a pipe, or EIO from a pseudo-terminal whose last user has gone.
      close(fds[i].fd);
      *owners[i] = -1;
    }
  }
  return true;
}

bool ChildProcess::reap(int options) {
  int status = 0;
  if (waitpid(pid_, &status, options) != pid_) {
    return false;
  }
  ended_ = true;
  // An exit with code 3 gives 3, and an end by SIGKILL (9) gives 137.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

std::optional<CommandResult> runCommand(const std::vector<std::string>& argv,
                                        const Environment& environment,
                                        std::chrono::milliseconds timeout) {
  ChildProcess child(argv, environment);
  if (!child.waitForExit(timeout)) {
    // Leaving here destroys the child object, which kills and reaps the process.
    return std::nullopt;
  }
  return CommandResult{child.exitStatus(), child.output(), child.errors()};
}

}  // namespace ruitvlk::window_test
