// Every way out of the window programs that comes from outside, in each state a program can be
// in when it comes: the X connection lost, the window destroyed by another client, the
// signals, closed or broken standard streams, and a window taken off the screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/screen_checks.h"
#include "tests/window/window_session.h"

namespace ruitvlk::window_test {
namespace {

using namespace std::chrono_literals;

// A lost connection ends the program within a second; a sanitizer build is slower at it.
#ifdef RUITVLK_SANITIZED
constexpr auto kLostConnectionTimeout = 3s;
#else
constexpr auto kLostConnectionTimeout = 1s;
#endif

enum class State {
  Running,
  Paused,  // after "p"
  Prompt,  // the first build's break prompt, on a terminal
};

struct Case {
  Program program;
  State state;
};

const char* stateName(State state) {
  switch (state) {
    case State::Running:
      return "running";
    case State::Paused:
      return "paused";
    case State::Prompt:
      break;
  }
  return "at_the_prompt";
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.program.name << " " << stateName(c.state);
}

// The processor time a process has used, from /proc.
std::chrono::milliseconds processorTime(pid_t pid) {
  const std::string stat = ruitvlk::testing::readFile("/proc/" + std::to_string(pid) + "/stat");
  // The fields after the command name, which ends with the last ')': utime is the 12th.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i >= 12) {
      ticks += std::stol(field);
    }
  }
  return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

class WayOut : public WindowSession, public ::testing::WithParamInterface<Case> {
 protected:
  // Starts the program and brings it into the case's state.
  void startInState() {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        start(c.program, c.state == State::Prompt ? Streams::Terminal : Streams::Pipes));
    switch (c.state) {
      case State::Running:
        break;
      case State::Paused:
        type("p");
        ASSERT_TRUE(waitForStillScreen());
        break;
      case State::Prompt:
        type("ctrl+Pause");
        ASSERT_TRUE(waitForScreen(
            [](const Framebuffer& s) {
              return showsTextShape(s, 29, "Hit any key to return to system");
            },
            "the prompt"));
        // The prompt throws away the keys typed while it appears: let that moment pass.
        std::this_thread::sleep_for(1500ms);
        break;
    }
    ASSERT_TRUE(program_->running());
  }

  // What the program wrote on standard error (on the terminal, everything it wrote there).
  const std::string& errorText() const {
    return GetParam().state == State::Prompt ? program_->output() : program_->errors();
  }

  void expectLostConnectionEnd() {
    ASSERT_TRUE(program_->waitForExit(kLostConnectionTimeout))
        << "the program did not end within " << kLostConnectionTimeout.count() << " s";
    EXPECT_EQ(program_->exitStatus(), 1) << errorText();
    // A terminal ends its lines with a carriage return too.
    const std::string lineEnd = GetParam().state == State::Prompt ? "\r\n" : "\n";
    EXPECT_TRUE(errorText().ends_with(std::string(GetParam().program.name) +
                                      ": lost the connection to the X server" + lineEnd))
        << errorText();
    EXPECT_EQ(errorText().find("X Error"), std::string::npos) << errorText();
  }
};

TEST_P(WayOut, TheXServerKilledEndsWithOneLineAndStatusOne) {
  ASSERT_NO_FATAL_FAILURE(startInState());
  server_->kill();
  expectLostConnectionEnd();
}

TEST_P(WayOut, TheConnectionClosedByAnotherClientEndsWithOneLineAndStatusOne) {
  ASSERT_NO_FATAL_FAILURE(startInState());
  ASSERT_TRUE(server_->killClient(window_));
  expectLostConnectionEnd();
}

TEST_P(WayOut, TheWindowDestroyedByAnotherClientEndsLikeTheCloseButton) {
  ASSERT_NO_FATAL_FAILURE(startInState());
  ASSERT_TRUE(server_->destroyWindow(window_));
  expectEndsWithStatusZero();
  EXPECT_EQ(errorText().find("X Error"), std::string::npos) << errorText();
}

TEST_P(WayOut, TerminateAndHangUpEndWithStatusZero) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ASSERT_NO_FATAL_FAILURE(startInState());
    program_->sendSignal(signal);
    expectEndsWithStatusZero();
  }
}

TEST_P(WayOut, InterruptIsABreakThatTheBreakPromptDoesNotTakeAsItsKey) {
  ASSERT_NO_FATAL_FAILURE(startInState());
  const std::chrono::milliseconds before = processorTime(program_->pid());
  program_->sendSignal(SIGINT);
  if (GetParam().state != State::Prompt) {
    // A break; input is not a terminal, so the first build asks for no key.
    expectEndsWithStatusZero();
    return;
  }
  // At the prompt the break changes nothing: the program still waits for a key, and idly.
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(program_->running());
  EXPECT_LT(processorTime(program_->pid()) - before, 500ms) << "the wait is busy";
  type("x");
  expectEndsWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, WayOut,
    ::testing::Values(Case{kFirstBuild, State::Running}, Case{kFirstBuild, State::Paused},
                      Case{kFirstBuild, State::Prompt}, Case{kSecondBuild, State::Running},
                      Case{kSecondBuild, State::Paused}),
    [](const auto& instance) {
      return std::string(instance.param.program.name) + "_" + stateName(instance.param.state);
    });

class Streamless : public WindowSession, public ::testing::WithParamInterface<Program> {};

TEST_P(Streamless, ClosedOrBrokenStandardStreamsDoNotStopTheProgram) {
  for (const Streams streams : {Streams::Closed, Streams::BrokenPipes}) {
    SCOPED_TRACE(streams == Streams::Closed ? "closed" : "broken pipes");
    ASSERT_NO_FATAL_FAILURE(start(GetParam(), streams));
    type("2");
    EXPECT_TRUE(
        waitForScreen([](const Framebuffer& s) { return inkColours(s, 16, 8) == std::set<int>{8}; },
                      "entry 2 Off"));
    type("space");
    expectEndsWithStatusZero();
  }
}

TEST_P(Streamless, AHiddenWindowKeepsRunningWhileKeysArrive) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam()));
  ASSERT_TRUE(server_->hideWindow(window_));
  for (const char* keys : {"2", "e", "p", "x", "period", "8"}) {
    type(keys);
  }
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(program_->running());
  ASSERT_TRUE(server_->showWindow(window_));
  ASSERT_TRUE(server_->focus(window_));
  // Keys that reach the program together are queued together, and a key queued before the
  // pause began does not end it: "x" may be taken before "p". One more key ends any pause.
  type("x");
  // The window shows the screen again only once the program has drawn it anew.
  const std::optional<Framebuffer> shown =
      waitForScreen([](const Framebuffer&) { return true; }, "the screen again");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(waitForLivingGrid([&](const Framebuffer& s) { return !sameGrid(s, *shown); },
                                "the grid moving after the window came back"));
  type("space");
  expectEndsWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(WindowPrograms, Streamless, ::testing::Values(kFirstBuild, kSecondBuild),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A pipe nobody reads takes the program's messages without ending it: the status stays its own.
TEST(BrokenPipes, TheUsageAndTheNoDisplayMessageKeepTheirStatus) {
  Environment environment = forProgram(currentEnvironment());
  removeVariable(environment, "DISPLAY");
  removeVariable(environment, "WAYLAND_DISPLAY");
  for (const Program& program : {kFirstBuild, kSecondBuild}) {
    SCOPED_TRACE(program.name);
    ChildProcess help({program.path, "--help"}, environment, Streams::BrokenPipes);
    ASSERT_TRUE(help.waitForExit(kExitTimeout));
    EXPECT_EQ(help.exitStatus(), 0);
    ChildProcess noDisplay({program.path}, environment, Streams::BrokenPipes);
    ASSERT_TRUE(noDisplay.waitForExit(kExitTimeout));
    EXPECT_EQ(noDisplay.exitStatus(), 1);
  }
}

}  // namespace
}  // namespace ruitvlk::window_test
