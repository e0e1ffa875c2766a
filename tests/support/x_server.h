// A private X server (Xvfb) for one test, and the X tools that drive it: xdotool finds
// windows and types real key presses (XTEST), xwd takes pictures of a window.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/xwd_image.h"

namespace ruitvlk::window_test {

class XServer {
 public:
  // Starts Xvfb with one screen of the given size on a display number that is free (it picks
  // one itself). Nothing, with the reason in `why`, when no X server can be started.
  static std::unique_ptr<XServer> start(int width, int height, std::string& why);
  // Asks the server to end, and kills it should it not.
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The current environment, pointed at this server and at X11 only.
  const Environment& environment() const { return environment_; }

  // The id of the visible window with this title, or the title followed by " - " and what the
  // window adds (the pace, a hold), once it shows.
  std::optional<std::string> findWindow(const std::string& title,
                                        std::chrono::milliseconds timeout) const;
  bool windowExists(const std::string& window) const;
  std::optional<std::string> windowTitle(const std::string& window) const;
  // Gives the window the keyboard focus; there is no window manager to activate it.
  bool focus(const std::string& window) const;
  // Presses and releases keys through XTEST, as xdotool names them ("2", "ctrl+Pause").
  bool typeKeys(const std::string& keys) const;
  // Puts the window's top left corner at the screen's and gives it this size.
  bool placeWindow(const std::string& window, int width, int height) const;
  // Takes the window off the screen, and puts it back (what minimising comes to without a
  // window manager).
  bool hideWindow(const std::string& window) const;
  bool showWindow(const std::string& window) const;
  // Another client destroys the window (xdotool windowclose).
  bool destroyWindow(const std::string& window) const;
  // Another client has the server close the connection of the window's owner (xkill).
  bool killClient(const std::string& window) const;
  // The server dies at once, as if it had crashed.
  void kill();

  // A picture of the window's contents (of the part on the screen); nothing, with the reason in
  // `error`, on failure.
  std::optional<RgbImage> picture(const std::string& window, std::string& error) const;

 private:
  XServer(std::unique_ptr<ChildProcess> process, Environment environment)
      : process_(std::move(process)), environment_(std::move(environment)) {}
  std::optional<CommandResult> run(const std::vector<std::string>& argv) const;
  // Runs the tool and tells whether it ended with status 0.
  bool succeeds(const std::vector<std::string>& argv) const;

  std::unique_ptr<ChildProcess> process_;
  Environment environment_;
};

}  // namespace ruitvlk::window_test
