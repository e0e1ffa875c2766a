// The fixture of the real-window tests: one window program on a private X server, driven by
// real key presses, what it shows read back from pictures of its window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/screen_checks.h"
#include "tests/support/window_screen.h"
#include "tests/support/x_server.h"

namespace ruitvlk::window_test {

using namespace std::chrono_literals;

// Generous: a sanitizer build starts slowly and draws slowly.
constexpr auto kWindowTimeout = 30s;
constexpr auto kScreenTimeout = 15s;
constexpr auto kExitTimeout = 15s;

constexpr char kWindowTitle[] = "Ruitvlakker";

struct Program {
  const char* name;
  const char* path;
};
inline const Program kFirstBuild{"ruitvlk", RUITVLK_PROGRAM};
inline const Program kSecondBuild{"ruitvlk2", RUITVLK2_PROGRAM};

inline void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

inline Environment forProgram(Environment environment) {
#ifdef RUITVLK_SANITIZED
  // The libraries under SDL (D-Bus, the X11 libraries, the Mesa driver) keep allocations
  // until the process ends, and LeakSanitizer reports them as leaks. The program's own code
  // is checked for leaks by the core tests, which run without SDL.
  setVariable(environment, "ASAN_OPTIONS", "detect_leaks=0");
#endif
#ifdef RUITVLK_TSAN_SUPPRESSIONS
  setVariable(environment, "TSAN_OPTIONS", "suppressions=" RUITVLK_TSAN_SUPPRESSIONS);
#endif
  return environment;
}

inline bool showsStartUpTitle(const Framebuffer& screen) {
  return inkColours(screen, 1, 15) == std::set<int>{13};
}

// One program in its window on a private X server.
class WindowSession : public ::testing::Test {
 protected:
  // Twice the screen does not fit, so the window opens at the screen's own size.
  static constexpr int kServerWidth = 1024;
  static constexpr int kServerHeight = 768;

  void SetUp() override { startServer(kServerWidth, kServerHeight); }

  void startServer(int width, int height) {
    std::string why;
    server_ = XServer::start(width, height, why);
    if (!server_) {
      GTEST_SKIP() << "no X server could be started, so the window is not tested: " << why;
    }
  }

  // Starts the program, with `variables` set in its environment, and waits until its window
  // shows the panel.
  void start(const Program& program, Streams streams = Streams::Pipes,
             const std::vector<std::string>& arguments = {},
             const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    std::vector<std::string> argv{program.path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Environment environment = forProgram(server_->environment());
    for (const auto& [name, value] : variables) {
      setVariable(environment, name, value);
    }
    program_ = std::make_unique<ChildProcess>(argv, environment, streams);
    const std::optional<std::string> window = server_->findWindow(kWindowTitle, kWindowTimeout);
    ASSERT_TRUE(window) << program.name << " showed no window titled " << kWindowTitle
                        << "; it wrote: " << program_->errors();
    window_ = *window;
    ASSERT_TRUE(server_->focus(window_));
    ASSERT_TRUE(waitForScreen(showsStartUpTitle, "the title in colour 13"));
  }

  void type(const std::string& keys) { ASSERT_TRUE(server_->typeKeys(keys)) << keys; }

  // The window's title once `wanted` holds for it (naming `what`); the title it last had,
  // failing the test, when it does not within kScreenTimeout.
  std::string waitForTitle(const std::function<bool(const std::string&)>& wanted,
                           const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
    std::string title;
    do {
      title = server_->windowTitle(window_).value_or("");
      if (wanted(title)) {
        return title;
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "the title never showed " << what << "; it is \"" << title << "\"";
    return title;
  }
  // The same for a title that holds `part`.
  std::string waitForTitle(const std::string& part) {
    return waitForTitle(
        [&](const std::string& title) { return title.find(part) != std::string::npos; },
        "\"" + part + "\"");
  }

  // The screen that the window shows now; nothing, with the reason in `error`, when the
  // picture is not the screen.
  std::optional<Framebuffer> readScreen(std::string& error) {
    const std::optional<RgbImage> picture = server_->picture(window_, error);
    if (!picture) {
      return std::nullopt;
    }
    pictureWidth_ = picture->width;
    pictureHeight_ = picture->height;
    return screenFromWindow(*picture, error);
  }

  // The same, failing the test when the window does not show the screen.
  std::optional<Framebuffer> screen() {
    std::string error;
    std::optional<Framebuffer> shown = readScreen(error);
    if (!shown) {
      ADD_FAILURE() << error;
    }
    return shown;
  }

  // The first screen that satisfies `wanted` within `timeout`; nothing (and the reason, if a
  // picture was not the screen, in `error`) when none does. A picture that is not the screen,
  // as while a window is resized, is passed over.
  std::optional<Framebuffer> findScreen(const std::function<bool(const Framebuffer&)>& wanted,
                                        std::chrono::milliseconds timeout, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
      const std::optional<Framebuffer> shown = readScreen(error);
      if (shown && wanted(*shown)) {
        return shown;
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
  }

  // The same within kScreenTimeout, failing the test (naming `what`) when none comes.
  std::optional<Framebuffer> waitForScreen(const std::function<bool(const Framebuffer&)>& wanted,
                                           const std::string& what) {
    std::string error;
    std::optional<Framebuffer> shown = findScreen(wanted, kScreenTimeout, error);
    if (!shown) {
      ADD_FAILURE() << "the window never showed " << what << (error.empty() ? "" : "; ") << error;
    }
    return shown;
  }

  // The same for a screen that only a living grid gives. The program draws its first fill
  // fraction at random, and a start under about 1 % dies out within a few passes, often
  // before any picture is taken, leaving the grid black and still. When no such screen comes
  // within a few seconds, "+" starts again 0.1 higher, where the grid lives (from 0.9 on it
  // does nothing, and such a full start lives as it is).
  std::optional<Framebuffer> waitForLivingGrid(
      const std::function<bool(const Framebuffer&)>& wanted, const std::string& what) {
    std::string error;
    if (std::optional<Framebuffer> shown = findScreen(wanted, kScreenTimeout / 5, error)) {
      return shown;
    }
    type("plus");
    return waitForScreen(wanted, what);
  }

  // Once the program is paused: a screen that stays the same over a moment.
  std::optional<Framebuffer> waitForStillScreen() {
    std::optional<Framebuffer> previous;
    return waitForScreen(
        [&](const Framebuffer& shown) {
          const bool still = previous && shown == *previous;
          previous = shown;
          std::this_thread::sleep_for(300ms);
          return still;
        },
        "a still screen");
  }

  void expectEndsWithStatusZero() {
    ASSERT_TRUE(program_->waitForExit(kExitTimeout)) << "the program did not end";
    EXPECT_EQ(program_->exitStatus(), 0) << program_->errors();
    EXPECT_FALSE(server_->windowExists(window_));
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<ChildProcess> program_;
  std::string window_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
};

}  // namespace ruitvlk::window_test
