// The real window programs, started under a private X server and driven by real key presses;
// what they show is read back from pictures of their window.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/palette.h"
#include "pictures/png_writer.h"
#include "tests/support/file_text.h"
#include "tests/window/window_session.h"
#include "window/scaled_screen.h"
#include "window/sdl/window_icon.h"

namespace ruitvlk::window_test {
namespace {

class BothPrograms : public WindowSession, public ::testing::WithParamInterface<Program> {};

TEST_P(BothPrograms, StartUpShowsThePanelAndAPaintedGrid) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam()));
  // The title shows before the first sweep's boxes are painted, and a slow (sanitized)
  // build may be seen in between; so wait for the painted grid.
  const auto painted = [](const Framebuffer& s) {
    const std::set<int> grid = gridColours(s);
    return grid.contains(0) && grid.contains(3);
  };
  const std::optional<Framebuffer> shown = waitForLivingGrid(painted, "a painted grid");
  ASSERT_TRUE(shown);
  EXPECT_EQ(inkColours(*shown, 1, 15), std::set<int>{13}) << "title";
  EXPECT_TRUE(showsText(*shown, 1, "||Ruitvlakker||", 13));
  EXPECT_TRUE(showsText(*shown, 6, "a: b1 + b2   ", 15));
  for (int row = 14; row <= 22; ++row) {
    const int entry = row - 14;
    const int colour = entry == 2 ? 3 : entry == 6 ? 9 : 8;
    EXPECT_EQ(inkColours(*shown, row, 8), std::set<int>{colour}) << "state line of entry " << entry;
  }
  // Right after the seeding live cells have colour 3, the lowest On entry's; the first
  // sweeps may add the colour 9 of entry 6.
  const std::set<int> grid = gridColours(*shown);
  EXPECT_TRUE(std::includes(std::set<int>{0, 3, 9}.begin(), std::set<int>{0, 3, 9}.end(),
                            grid.begin(), grid.end()));

  std::string error;
  const std::string path =
      std::string(RUITVLK_TEST_OUTPUT) + "/start-up-" + GetParam().name + ".png";
  EXPECT_TRUE(writeScreenPng(path, *shown, error)) << error;
}

TEST_P(BothPrograms, DigitAndLetterKeysChangeThePanel) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam()));
  type("2");
  EXPECT_TRUE(
      waitForScreen([](const Framebuffer& s) { return inkColours(s, 16, 8) == std::set<int>{8}; },
                    "entry 2 Off in colour 8"));
  type("e");
  const std::optional<Framebuffer> shown = waitForScreen(
      [](const Framebuffer& s) { return showsText(s, 6, "e: b1^2-b2^2 ", 15); }, "case e");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(showsText(*shown, 16, "  2  Off", 8));
  EXPECT_EQ(inkColours(*shown, 20, 8), std::set<int>{9}) << "entry 6 stays On";
}

TEST_P(BothPrograms, DotStartsAgainFromANewFillFractionAndKeepsTheSettings) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam()));
  // Entry 8 On keeps the grid alive, unlike most other changes, so that the new grid shows.
  type("8");
  const std::optional<Framebuffer> before =
      waitForScreen([](const Framebuffer& s) { return inkColours(s, 22, 8) == std::set<int>{11}; },
                    "entry 8 On in colour 11");
  ASSERT_TRUE(before);
  // A new fill fraction shows in the panel as a new value, unless the draw rounds to the
  // same hundredth; another "." then draws again. The panel and the grid of the new start
  // are waited for together: on a loaded machine the first picture after the key may come
  // late or catch the window between two presents.
  const auto newStart = [&](const Framebuffer& s) {
    return !sameTextCells(s, *before, 10, 7) && !sameGrid(s, *before) && gridColours(s).contains(3);
  };
  std::optional<Framebuffer> after;
  for (int attempt = 0; attempt < 3 && !after; ++attempt) {
    type("period");
    const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout / 3;
    while (!after && std::chrono::steady_clock::now() < deadline) {
      std::string error;
      std::optional<Framebuffer> shown = readScreen(error);
      if (shown && newStart(*shown)) {
        after = shown;
      }
    }
  }
  ASSERT_TRUE(after) << "the window never showed a new fill fraction on row 10 with a new, "
                        "painted grid";
  for (int row = 1; row <= 27; ++row) {
    if (row != 10) {
      EXPECT_TRUE(sameTextCells(*after, *before, row, 15)) << "panel row " << row << " changed";
    }
  }
}

TEST_P(BothPrograms, PFreezesTheScreenUntilTheNextKey) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam()));
  const std::optional<Framebuffer> running = screen();
  ASSERT_TRUE(running);
  ASSERT_TRUE(waitForLivingGrid([&](const Framebuffer& s) { return !sameGrid(s, *running); },
                                "a grid that changes"));
  type("p");
  const std::optional<Framebuffer> paused = waitForStillScreen();
  ASSERT_TRUE(paused);
  std::this_thread::sleep_for(1s);
  const std::optional<Framebuffer> later = screen();
  ASSERT_TRUE(later);
  EXPECT_TRUE(*later == *paused) << "the screen changed during the pause";

  type("x");
  EXPECT_TRUE(waitForScreen([&](const Framebuffer& s) { return !sameGrid(s, *paused); },
                            "the grid moving again after a key"));
}

TEST_P(BothPrograms, SpaceBarEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam()));
  type("space");
  expectEndsWithStatusZero();
}

// Standard input is not a terminal here, so the break of SIGINT asks for no key.
TEST_P(BothPrograms, InterruptTerminateAndHangUpSignalsEndWithStatusZero) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ASSERT_NO_FATAL_FAILURE(start(GetParam()));
    program_->sendSignal(signal);
    expectEndsWithStatusZero();
  }
}

// What `xprop` says of one property of the window, without its type.
std::string windowProperty(const XServer& server, const std::string& window,
                           const std::vector<std::string>& format) {
  std::vector<std::string> argv{"xprop", "-id", window, "-notype"};
  argv.insert(argv.end(), format.begin(), format.end());
  const auto result = runCommand(argv, server.environment(), kExitTimeout);
  return result && result->status == 0 ? result->output : "";
}

// The window manager ties the window to the menu entry (StartupWMClass=ruitvlk) and shows the
// build's icon.
TEST_P(BothPrograms, TheWindowHasTheMenuEntrysClassAndTheIcon) {
  ASSERT_NO_FATAL_FAILURE(start(GetParam()));
  EXPECT_EQ(windowProperty(*server_, window_, {"WM_CLASS"}),
            std::string("WM_CLASS = \"") + GetParam().name + "\", \"ruitvlk\"\n");

  // Width, height, then one 0xAARRGGBB value a pixel.
  std::istringstream icon(windowProperty(
      *server_, window_, {"-format", "_NET_WM_ICON", "32x", " $0+", "_NET_WM_ICON"}));
  std::string name;
  icon >> name;
  ASSERT_EQ(name, "_NET_WM_ICON") << "no icon";
  std::vector<std::uint32_t> values;
  for (std::string value; std::getline(icon >> std::ws, value, ',');) {
    values.push_back(static_cast<std::uint32_t>(std::stoul(value, nullptr, 16)));
  }
  std::vector<std::uint32_t> expected{kWindowIconSize, kWindowIconSize};
  for (std::size_t i = 0; i < kWindowIconPixels.size(); i += 3) {
    expected.push_back(0xFF000000u | std::uint32_t{kWindowIconPixels[i]} << 16 |
                       std::uint32_t{kWindowIconPixels[i + 1]} << 8 | kWindowIconPixels[i + 2]);
  }
  EXPECT_TRUE(values == expected) << values.size() << " values, not " << expected.size();
  std::set<std::uint32_t> colours(expected.begin() + 2, expected.end());
  EXPECT_GT(colours.size(), 2u) << "the icon is all but blank";
}

INSTANTIATE_TEST_SUITE_P(WindowPrograms, BothPrograms, ::testing::Values(kFirstBuild, kSecondBuild),
                         [](const auto& instance) { return std::string(instance.param.name); });

class LargeScreen : public WindowSession {
 protected:
  // Twice the screen fits (1280 x 960), three times does not.
  void SetUp() override { startServer(1600, 1200); }
};

// The screen as a window of `width` x `height` shows it, in the picture's 0xRRGGBB pixels.
RgbImage shownIn(const Framebuffer& screen, int width, int height) {
  PixelPalette palette;
  for (int colour = 0; colour < kColourCount; ++colour) {
    const Rgb& rgb = kStandardPalette[colour];
    palette[colour] = std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
  }
  RgbImage image{width, height,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  const WindowPixels pixels{reinterpret_cast<std::uint8_t*>(image.pixels.data()), width, height,
                            width * 4, 4};
  drawScreen(screen, palette, pixels);
  drawBars(palette, pixels);
  return image;
}

// Made smaller than the screen (here by xdotool, with no window manager to hold it to a
// minimum size), the window shrinks the whole screen to fit: the panel is never cut off.
TEST_F(LargeScreen, WindowOpensAtTheLargestWholeFactorAndFollowsItsSizeWithoutCuttingThePanel) {
  ASSERT_NO_FATAL_FAILURE(start(kFirstBuild));
  EXPECT_EQ(pictureWidth_, 2 * kScreenWidth);
  EXPECT_EQ(pictureHeight_, 2 * kScreenHeight);
  // Paused, the program shows a new size only by drawing its last screen again.
  type("p");
  const std::optional<Framebuffer> paused = waitForStillScreen();
  ASSERT_TRUE(paused);
  const struct {
    int width;
    int height;
  } sizes[] = {{1500, 1100}, {700, 500}, {1200, 1100}, {500, 400}, {639, 300}, {640, 480}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    ASSERT_TRUE(server_->placeWindow(window_, size.width, size.height));
    if (size.width >= kScreenWidth && size.height >= kScreenHeight) {
      EXPECT_TRUE(waitForScreen(
          [&](const Framebuffer& s) {
            return pictureWidth_ == size.width && pictureHeight_ == size.height && s == *paused;
          },
          "the paused screen, scaled sharply between black bars"));
      continue;
    }
    // Shrunk: each pixel as the scaling's own tests hold it.
    const RgbImage expected = shownIn(*paused, size.width, size.height);
    const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
    std::optional<RgbImage> picture;
    std::string error;
    do {
      picture = server_->picture(window_, error);
      if (picture && picture->width == size.width && picture->height == size.height &&
          picture->pixels == expected.pixels) {
        break;
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, size.width);
    EXPECT_EQ(picture->height, size.height);
    EXPECT_TRUE(picture->pixels == expected.pixels) << "the window does not show the screen shrunk";
  }
}

using FirstBuildWindow = WindowSession;
using SecondBuildWindow = WindowSession;

// On a terminal the first build's break asks for a key, in the window.
TEST_F(FirstBuildWindow, CtrlBreakShowsBreakAndThePromptAndWaitsForAKey) {
  ASSERT_NO_FATAL_FAILURE(start(kFirstBuild, Streams::Terminal));
  type("ctrl+Pause");
  const std::optional<Framebuffer> shown = waitForScreen(
      [](const Framebuffer& s) { return showsTextShape(s, 29, "Hit any key to return to system"); },
      "the prompt on row 29");
  ASSERT_TRUE(shown);
  // The break stops the program after a whole panel, with the cursor on row 28.
  EXPECT_TRUE(showsTextShape(*shown, 28, "*Break*"));
  EXPECT_EQ(inkColours(*shown, 28, 7).size(), 1u);
  // Keys typed while the prompt appears do not answer it: give it time to settle.
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(program_->running()) << "the program did not wait for a key";
  type("x");
  expectEndsWithStatusZero();
}

TEST_F(SecondBuildWindow, CtrlBreakEndsSilentlyWithoutWaitingForAKey) {
  ASSERT_NO_FATAL_FAILURE(start(kSecondBuild, Streams::Terminal));
  type("ctrl+Pause");
  expectEndsWithStatusZero();
}

// These need no X server.
TEST(WindowProgramsWithoutADisplay, SayWhyInOneLineAndExitWithStatusOne) {
  const struct {
    const char* name;
    const char* display;  // nothing: unset
    const char* message;
  } cases[] = {
      {"no display at all", nullptr, "cannot open a window: no display"},
      {"an empty DISPLAY", "", "cannot open a window: no display"},
      {"a display nobody serves", ":64999", "cannot open a window on DISPLAY=:64999"},
  };
  for (const auto& c : cases) {
    Environment environment = forProgram(currentEnvironment());
    removeVariable(environment, "WAYLAND_DISPLAY");
    removeVariable(environment, "SDL_VIDEODRIVER");
    removeVariable(environment, "DISPLAY");
    if (c.display != nullptr) {
      setVariable(environment, "DISPLAY", c.display);
    }
    for (const Program& program : {kFirstBuild, kSecondBuild}) {
      SCOPED_TRACE(std::string(c.name) + ", " + program.name);
      const auto result = runCommand({program.path}, environment, kExitTimeout);
      ASSERT_TRUE(result) << "the program did not end";
      EXPECT_EQ(result->status, 1);
      EXPECT_EQ(result->errors.find('\n'), result->errors.size() - 1) << result->errors;
      EXPECT_EQ(result->errors.rfind(std::string(program.name) + ": " + c.message, 0), 0u)
          << result->errors;
      EXPECT_EQ(result->output, "");
    }
  }
}

TEST(WindowProgramsCommandLine, HelpPrintsTheUsageAndAnyOtherArgumentIsRefused) {
  const Environment environment = forProgram(currentEnvironment());
  for (const Program& program : {kFirstBuild, kSecondBuild}) {
    SCOPED_TRACE(program.name);
    const auto help = runCommand({program.path, "--help"}, environment, kExitTimeout);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->status, 0);
    EXPECT_EQ(help->output.rfind(std::string("usage: ") + program.name, 0), 0u) << help->output;
    for (const std::string option : {"--record", "--capture-dir", "--rate"}) {
      EXPECT_NE(help->output.find(option), std::string::npos) << help->output;
    }
    const std::vector<std::vector<std::string>> refused = {
        {"--fast"},
        {"--rate", "0"},
        {"--rate", "100001"},
        {"--rate", "10x"},
        {"--rate"},
        {"--capture-dir", "/nonexistent-dir"},
        {"--record", "/nonexistent-dir/session.txt"},
    };
    // An existing file is recorded over only when asked to.
    const std::string existing = std::string(RUITVLK_TEST_OUTPUT) + "/keep.txt";
    std::ofstream(existing) << "precious\n";
    const auto kept = runCommand({program.path, "--record", existing}, environment, kExitTimeout);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 2);
    EXPECT_EQ(kept->errors, std::string(program.name) + ": --record: " + existing +
                                " exists; give --overwrite to record over it\n");
    EXPECT_EQ(ruitvlk::testing::readFile(existing), "precious\n");
    for (const std::vector<std::string>& arguments : refused) {
      std::vector<std::string> argv{program.path};
      argv.insert(argv.end(), arguments.begin(), arguments.end());
      const auto other = runCommand(argv, environment, kExitTimeout);
      ASSERT_TRUE(other);
      EXPECT_EQ(other->status, 2) << arguments.front();
      EXPECT_EQ(other->errors.find('\n'), other->errors.size() - 1) << other->errors;
      EXPECT_NE(other->errors.find(arguments.front()), std::string::npos) << other->errors;
    }
  }
}

}  // namespace
}  // namespace ruitvlk::window_test
