// The atlas tool as a user runs it: its arguments, the directories it will not touch, the
// progress line, and a stop by Ctrl+C that leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using ruitvlk::window_test::ChildProcess;
using ruitvlk::window_test::CommandResult;
using ruitvlk::window_test::currentEnvironment;
using ruitvlk::window_test::runCommand;
using ruitvlk::window_test::Streams;
using namespace std::chrono_literals;

// How long a whole atlas of 10 sweeps may take before the test calls it hung. It takes well
// under a second here in the normal build, but about a minute under ThreadSanitizer on two
// cores, and twice that while another atlas test shares those cores.
constexpr auto kWholeAtlasDeadline = 9min;

// How long a stop by Ctrl+C may take. Under ThreadSanitizer on two cores the atlas ends
// within 0.6 s of the signal, with busy loops or the window tests beside it; the rest is
// margin for a machine far slower or busier than that.
constexpr auto kStopDeadline = 60s;

// The lines of a /proc status file that start with one of `keys`, on one line.
std::string statusLines(const fs::path& file, std::initializer_list<std::string_view> keys) {
  std::istringstream status(ruitvlk::testing::readFile(file));
  std::string kept;
  for (std::string line; std::getline(status, line);) {
    for (const std::string_view key : keys) {
      if (line.starts_with(key)) {
        kept += " " + line;
      }
    }
  }
  return kept;
}

// What the kernel says of a child that has not ended, for a failure message: the signals
// pending for the whole process and those it catches, and for each thread its state and the
// signals pending for it or blocked by it. It tells a signal never delivered from one
// delivered and not acted on, and a child still at work from one that waits.
std::string kernelView(pid_t pid) {
  const fs::path process = "/proc/" + std::to_string(pid);
  std::string view = "process:" + statusLines(process / "status", {"ShdPnd:", "SigCgt:"}) + "\n";
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator(process / "task", error)) {
    view += "thread " + task.path().filename().string() + ":" +
            statusLines(task.path() / "status", {"State:", "SigPnd:", "SigBlk:"}) + "\n";
  }
  return view;
}

CommandResult atlas(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), RUITVLK_ATLAS);
  auto result = runCommand(arguments, currentEnvironment(), kWholeAtlasDeadline);
  EXPECT_TRUE(result) << "still running after nine minutes";
  return result.value_or(CommandResult{-1, {}, {}});
}

class AtlasCli : public ::testing::Test {
 protected:
  // Everything in the test's directory, by name.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  const ruitvlk::testing::TempDirectory temp_{"atlas-cli"};
  const fs::path& dir_ = temp_.path();
};

TEST_F(AtlasCli, BadArgumentsGetOneLineStatusTwoAndWriteNothing) {
  const std::string out = (dir_ / "atlas").string();
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--frobnicate", "--out", out},
      {"--build", "3", "--out", out},
      {"--clock", "24:00:00.00", "--out", out},
      {"--sweeps", "9", "--out", out},
      {"--sweeps", "ten", "--out", out},
      {"--jobs", "0", "--out", out},
      {"--jobs", "65", "--out", out},
      {"--out"},
      {"--out", ""},
      {"--out", "/nonexistent-dir/atlas"},
  };
  for (const auto& arguments : bad) {
    const CommandResult run = atlas(arguments);
    std::string shown;
    for (const auto& argument : arguments) {
      shown += argument + " ";
    }
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << shown << run.errors;
    EXPECT_EQ(run.errors.rfind("ruitvlk-atlas: ", 0), 0u) << run.errors;
  }
  EXPECT_TRUE(names().empty());
  const CommandResult help = atlas({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--sweeps N"), std::string::npos) << help.output;
}

TEST_F(AtlasCli, ADirectoryWithOtherFilesIsNeverTouched) {
  const fs::path out = dir_ / "photos";
  fs::create_directories(out);
  std::ofstream(out / "holiday.jpg") << "precious";
  const CommandResult run = atlas({"--sweeps", "10", "--out", out.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("holiday.jpg"), std::string::npos) << run.errors;
  EXPECT_EQ(names(), std::vector<std::string>{"photos"});
  std::ifstream in(out / "holiday.jpg");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "precious");
}

TEST_F(AtlasCli, ATerminalSeesProgressAndAPipeOnlyTheSummary) {
  const fs::path out = dir_ / "atlas";
  ChildProcess onTerminal({RUITVLK_ATLAS, "--sweeps", "10", "--jobs", "4", "--out", out.string()},
                          currentEnvironment(), Streams::Terminal);
  ASSERT_TRUE(onTerminal.waitForExit(kWholeAtlasDeadline));
  EXPECT_EQ(onTerminal.exitStatus(), 0) << onTerminal.output();
  EXPECT_NE(onTerminal.output().find("ruitvlk-atlas: rule "), std::string::npos)
      << onTerminal.output();

  // Run again over the atlas just made: an earlier atlas is replaced.
  const CommandResult piped = atlas({"--sweeps", "10", "--jobs", "4", "--out", out.string()});
  EXPECT_EQ(piped.status, 0) << piped.errors;
  EXPECT_EQ(piped.errors, "");
  EXPECT_NE(piped.output.find("4096 rules x 10 sweeps"), std::string::npos) << piped.output;
  EXPECT_EQ(names(), std::vector<std::string>{"atlas"});
  EXPECT_TRUE(fs::exists(out / "index.html"));
}

TEST_F(AtlasCli, CtrlCStopsCleanlyAndLeavesNoHalfWrittenOutput) {
  const fs::path out = dir_ / "atlas";
  for (const bool earlier : {false, true}) {
    if (earlier) {
      ASSERT_EQ(atlas({"--sweeps", "10", "--jobs", "4", "--out", out.string()}).status, 0);
    }
    const auto before =
        fs::exists(out) ? fs::last_write_time(out / "index.html") : fs::file_time_type{};
    // Minutes of work: the stop comes while thumbnails are being written.
    ChildProcess child({RUITVLK_ATLAS, "--sweeps", "2000", "--jobs", "2", "--out", out.string()},
                       currentEnvironment());
    while (names().size() < (earlier ? 2u : 1u) && child.running()) {
      std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(500ms);
    child.sendSignal(SIGINT);
    ASSERT_TRUE(child.waitForExit(kStopDeadline))
        << (earlier ? "over an earlier atlas" : "into a new directory") << ", still running "
        << std::chrono::duration_cast<std::chrono::seconds>(kStopDeadline).count()
        << " s after Ctrl+C\n"
        << kernelView(child.pid()) << "its errors so far:\n"
        << child.errors();
    EXPECT_EQ(child.exitStatus(), 130) << child.errors();
    EXPECT_NE(child.errors().find("stopped"), std::string::npos) << child.errors();
    if (earlier) {
      EXPECT_EQ(names(), std::vector<std::string>{"atlas"});
      EXPECT_EQ(fs::last_write_time(out / "index.html"), before);
    } else {
      EXPECT_TRUE(names().empty());
    }
  }
}

}  // namespace
