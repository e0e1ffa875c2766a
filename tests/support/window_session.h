// One window program under a private X server, for the real-window tests: started, found, fed
// real key presses, and its screen read back from pictures of its window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "console/framebuffer.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace ruitvlk::window_test {

// Generous: a sanitizer build starts slowly and draws slowly.
inline constexpr auto kWindowTimeout = std::chrono::seconds(30);
inline constexpr auto kScreenTimeout = std::chrono::seconds(15);
inline constexpr auto kExitTimeout = std::chrono::seconds(15);

inline constexpr char kWindowTitle[] = "Ruitvlakker";

struct Program {
  const char* name;
  const char* path;
};

inline void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

// The environment with what a sanitizer build of the programs needs.
Environment forProgram(Environment environment);

bool showsStartUpTitle(const Framebuffer& screen);

class WindowSession : public ::testing::Test {
 protected:
  // Twice the screen does not fit, so the window opens at the screen's own size.
  static constexpr int kServerWidth = 1024;
  static constexpr int kServerHeight = 768;

  void SetUp() override { startServer(kServerWidth, kServerHeight); }

  void startServer(int width, int height);

  // Starts the program and waits until its window shows the panel.
  void start(const Program& program, Streams streams = Streams::Pipes);

  void type(const std::string& keys) { ASSERT_TRUE(server_->typeKeys(keys)) << keys; }

  // The screen that the window shows now; nothing, with the reason in `error`, when the
  // picture is not the screen.
  std::optional<Framebuffer> readScreen(std::string& error);
  // The same, failing the test when the window does not show the screen.
  std::optional<Framebuffer> screen();
  // The first screen that satisfies `wanted`; nothing (and a failure naming `what`) when
  // none does in time. A picture that is not the screen, as while a window is resized, is
  // passed over.
  std::optional<Framebuffer> waitForScreen(const std::function<bool(const Framebuffer&)>& wanted,
                                           const std::string& what);
  // Once the program is paused: a screen that stays the same over a moment.
  std::optional<Framebuffer> waitForStillScreen();

  void expectEndsWithStatusZero();

  std::unique_ptr<XServer> server_;
  std::unique_ptr<ChildProcess> program_;
  std::string window_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
};

}  // namespace ruitvlk::window_test
