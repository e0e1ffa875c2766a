/*
 * Drives one program from start to exit through its window. A test needs the server first, then
 * start(), which returns normally only once the title is up, and after that keys and screen reads.
 * All reading goes through readScreen(), which takes a picture and decodes it; the waiting methods
 * repeat that until a condition holds or time runs out.
 */
#include "tests/support/window_session.h"

#include <thread>

#include "tests/support/screen_checks.h"
#include "tests/support/window_screen.h"

namespace ruitvlk::window_test {

using namespace std::chrono_literals;

Environment forProgram(Environment environment) {
#ifdef RUITVLK_SANITIZED
  // The libraries under SDL (D-Bus, the X11 libraries, the Mesa driver) keep allocations
  // until the process ends, and LeakSanitizer reports them as leaks. The program's own code
  // is checked for leaks by the core tests, which run without SDL.
  setVariable(environment, "ASAN_OPTIONS", "detect_leaks=0");
#endif
#ifdef RUITVLK_TSAN_SUPPRESSIONS
  // The two literals are joined by the compiler, so the macro must expand to a quoted string.
  setVariable(environment, "TSAN_OPTIONS", "suppressions=" RUITVLK_TSAN_SUPPRESSIONS);
#endif
  return environment;
}

// The set must be exactly {13}: a blank row gives an empty set, and one pixel of another colour
// adds a second member.
bool showsStartUpTitle(const Framebuffer& screen) {
  return inkColours(screen, 1, 15) == std::set<int>{13};
}

// When this runs from SetUp, the skip also keeps the test body from running, so the body can rely
// on `server_`.
void WindowSession::startServer(int width, int height) {
  std::string why;
  server_ = XServer::start(width, height, why);
  if (!server_) {
    GTEST_SKIP() << "no X server could be started, so the window is not tested: " << why;
  }
}

// The order matters: the window must be found before it can take the focus, and typed keys need
// the focus. A failed ASSERT returns from this method only.
void WindowSession::start(const Program& program, Streams streams) {
  program_ = std::make_unique<ChildProcess>(std::vector<std::string>{program.path},
                                            forProgram(server_->environment()), streams);
  const std::optional<std::string> window = server_->findWindow(kWindowTitle, kWindowTimeout);
  ASSERT_TRUE(window) << program.name << " showed no window titled " << kWindowTitle
                      << "; it wrote: " << program_->errors();
  window_ = *window;
  ASSERT_TRUE(server_->focus(window_));
  ASSERT_TRUE(waitForScreen(showsStartUpTitle, "the title in colour 13"));
}

std::optional<Framebuffer> WindowSession::readScreen(std::string& error) {
  const std::optional<RgbImage> picture = server_->picture(window_, error);
  if (!picture) {
    return std::nullopt;
  }
  // Kept before decoding, so the size is known even when the picture turns out not to be the
  // screen.
  pictureWidth_ = picture->width;
  pictureHeight_ = picture->height;
  return screenFromWindow(*picture, error);
}

std::optional<Framebuffer> WindowSession::screen() {
  std::string error;
  std::optional<Framebuffer> shown = readScreen(error);
  if (!shown) {
    ADD_FAILURE() << error;
  }
  return shown;
}

// Looks at least once, then about every 50 ms until the deadline. A failed read only leaves its
// reason in `error` for the final message.
std::optional<Framebuffer> WindowSession::waitForScreen(
    const std::function<bool(const Framebuffer&)>& wanted, const std::string& what) {
  const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
  std::string error;
  do {
    const std::optional<Framebuffer> shown = readScreen(error);
    if (shown && wanted(*shown)) {
      return shown;
    }
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < deadline);
  ADD_FAILURE() << "the window never showed " << what << (error.empty() ? "" : "; ") << error;
  return std::nullopt;
}

// `previous` outlives the single looks, so each picture is compared with the one before. The first
// look can never succeed, and two looks are at least 350 ms apart: 300 here and 50 in the waiting
// loop.
std::optional<Framebuffer> WindowSession::waitForStillScreen() {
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

// The exit is awaited first, because the status and the vanished window mean something only after
// it.
void WindowSession::expectEndsWithStatusZero() {
  ASSERT_TRUE(program_->waitForExit(kExitTimeout)) << "the program did not end";
  EXPECT_EQ(program_->exitStatus(), 0) << program_->errors();
  EXPECT_FALSE(server_->windowExists(window_));
}

}  // namespace ruitvlk::window_test
