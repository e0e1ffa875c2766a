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
    why = error.error == ENOENT ? "Xvfb is not installed (package xvfb)" : error.what();
    return nullptr;
  }
  const std::optional<std::string> number = process->readLine(kServerStartTimeout);
  if (!number || number->empty()) {
    why = "Xvfb started but reported no display: " + process->errors();
    return nullptr;
  }
  Environment environment = currentEnvironment();
  setVariable(environment, "DISPLAY", ":" + *number);
  removeVariable(environment, "WAYLAND_DISPLAY");
  setVariable(environment, "SDL_VIDEODRIVER", "x11");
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
  do {
    const auto found = run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    if (found && found->status == 0 && !found->output.empty()) {
      return found->output.substr(0, found->output.find('\n'));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

bool XServer::windowExists(const std::string& window) const {
  const auto result = run({"xdotool", "getwindowname", window});
  return result && result->status == 0;
}

bool XServer::focus(const std::string& window) const {
  const auto result = run({"xdotool", "windowfocus", "--sync", window});
  return result && result->status == 0;
}

bool XServer::typeKeys(const std::string& keys) const {
  const auto result = run({"xdotool", "key", "--clearmodifiers", keys});
  return result && result->status == 0;
}

bool XServer::placeWindow(const std::string& window, int width, int height) const {
  const auto moved = run({"xdotool", "windowmove", "--sync", window, "0", "0"});
  const auto sized = run(
      {"xdotool", "windowsize", "--sync", window, std::to_string(width), std::to_string(height)});
  return moved && moved->status == 0 && sized && sized->status == 0;
}

std::optional<RgbImage> XServer::picture(const std::string& window, std::string& error) const {
  const auto dump = run({"xwd", "-silent", "-id", window});
  if (!dump || dump->status != 0) {
    error = "xwd failed" + (dump ? ": " + dump->errors : std::string(" to finish"));
    return std::nullopt;
  }
  return parseXwd(dump->output, error);
}

}  // namespace ruitvlk::window_test
