/*
 * Launches a display server as a child process, then acts on it through short-lived command line
 * tools, each run with the environment that start() prepared. Window ids stay plain strings:
 * findWindow() yields one, and the other calls hand it to the tools unparsed. Calls that only act
 * reduce a tool's outcome to true or false through succeeds(), while picture() passes xwd's output
 * on to parseXwd(). A tool that fails gives false or nothing, so callers must check the results.
 */
#include "tests/support/x_server.h"

#include <cerrno>
#include <csignal>
#include <thread>

namespace ruitvlk::window_test {

namespace {

constexpr auto kServerStartTimeout = std::chrono::seconds(15);
constexpr auto kToolTimeout = std::chrono::seconds(15);
constexpr auto kServerEndTimeout = std::chrono::seconds(5);

}  // namespace

std::unique_ptr<XServer> XServer::start(int width, int height, std::string& why) {
  std::unique_ptr<ChildProcess> process;
  try {
    // -displayfd 1: Xvfb chooses a free display number and writes it on standard output once
    // it accepts connections.
    process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                 "-nolisten", "tcp", "-noreset"},
        currentEnvironment());
  } catch (const SpawnError& error) {
    // ENOENT means that the executable was not found, so it gets a text that says what to install;
    // other spawn failures keep their own message.
    why = error.error == ENOENT ? "Xvfb is not installed (package xvfb)" : error.what();
    return nullptr;
  }
  const std::optional<std::string> number = process->readLine(kServerStartTimeout);
  // No line in time and an empty line both count as failure, because the display name below is
  // built from this number.
  if (!number || number->empty()) {
    why = "Xvfb started but reported no display: " + process->errors();
    return nullptr;
  }
  // With the number 99, DISPLAY becomes ":99". WAYLAND_DISPLAY has to go, or a program that
  // prefers Wayland could open its window on the desktop of whoever runs the test.
  Environment environment = currentEnvironment();
  setVariable(environment, "DISPLAY", ":" + *number);
  removeVariable(environment, "WAYLAND_DISPLAY");
  setVariable(environment, "SDL_VIDEODRIVER", "x11");
  // The constructor is private, so std::make_unique cannot call it.
  return std::unique_ptr<XServer>(new XServer(std::move(process), std::move(environment)));
}

XServer::~XServer() {
  // A server that ends by itself removes its lock file and socket for the next one.
  process_->sendSignal(SIGTERM);
  process_->waitForExit(kServerEndTimeout);
}

std::optional<CommandResult> XServer::run(const std::vector<std::string>& argv) const {
  return runCommand(argv, environment_, kToolTimeout);
}

std::optional<std::string> XServer::findWindow(const std::string& title,
                                               std::chrono::milliseconds timeout) const {
  // xdotool's own --sync search never gives up, so the deadline is kept here.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The first search runs even with a timeout of zero. The deadline is checked only between
  // searches, so a slow last one can make the call outlast it.
  do {
    // The title, or the title with what the window adds after it (the pace, a hold).
    const auto found =
        run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "( - .*)?$"});
    // A failed search counts as "not there yet" and is tried again. Of several ids, one per line,
    // the first is taken.
    if (found && found->status == 0 && !found->output.empty()) {
      return found->output.substr(0, found->output.find('\n'));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

bool XServer::succeeds(const std::vector<std::string>& argv) const {
  const auto result = run(argv);
  return result && result->status == 0;
}

std::optional<std::string> XServer::windowTitle(const std::string& window) const {
  const auto named = run({"xdotool", "getwindowname", window});
  if (!named || named->status != 0) {
    return std::nullopt;
  }
  return named->output.substr(0, named->output.find('\n'));
}

bool XServer::windowExists(const std::string& window) const {
  return succeeds({"xdotool", "getwindowname", window});
}

bool XServer::focus(const std::string& window) const {
  return succeeds({"xdotool", "windowfocus", "--sync", window});
}

bool XServer::typeKeys(const std::string& keys) const {
  return succeeds({"xdotool", "key", "--clearmodifiers", keys});
}

bool XServer::placeWindow(const std::string& window, int width, int height) const {
  const bool moved = succeeds({"xdotool", "windowmove", "--sync", window, "0", "0"});
  // The resize runs even when the move failed; testing `moved` first in the && would skip it.
  return succeeds({"xdotool", "windowsize", "--sync", window, std::to_string(width),
                   std::to_string(height)}) &&
         moved;
}

bool XServer::hideWindow(const std::string& window) const {
  return succeeds({"xdotool", "windowunmap", "--sync", window});
}

bool XServer::showWindow(const std::string& window) const {
  return succeeds({"xdotool", "windowmap", "--sync", window});
}

bool XServer::destroyWindow(const std::string& window) const {
  return succeeds({"xdotool", "windowclose", window});
}

bool XServer::killClient(const std::string& window) const {
  return succeeds({"xkill", "-id", window});
}

void XServer::kill() {
  process_->sendSignal(SIGKILL);
  process_->waitForExit(kServerEndTimeout);
}

std::optional<RgbImage> XServer::picture(const std::string& window, std::string& error) const {
  const auto dump = run({"xwd", "-silent", "-id", window});
  if (!dump || dump->status != 0) {
    // Without a result there is no error output to quote, so the text becomes "xwd failed to
    // finish".
    error = "xwd failed" + (dump ? ": " + dump->errors : std::string(" to finish"));
    return std::nullopt;
  }
  return parseXwd(dump->output, error);
}

}  // namespace ruitvlk::window_test
