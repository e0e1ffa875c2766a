// What the window shows over the program and never hands it: the help that F1 shows, the
// title's states, and where screenshots go by default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/png_reader.h"
#include "tests/window/window_files.h"
#include "tests/window/window_session.h"
#include "window/help_overlay.h"

namespace ruitvlk::window_test {
namespace {

namespace fs = std::filesystem;

class Overlay : public WindowSession {};

// F1 over the paused program shows exactly the help box over its screen; a screenshot then
// holds the program's screen alone, and the title says where it went; Esc hides the help
// without ending the pause.
TEST_F(Overlay, HelpShowsOverThePausedScreenButNeverInAScreenshot) {
  const fs::path directory = freshDirectory("overlay");
  ASSERT_NO_FATAL_FAILURE(
      start(kFirstBuild, Streams::Pipes, {"--capture-dir", directory.string()}));
  type("p");
  waitForTitle("Ruitvlakker - paused");
  const std::optional<Framebuffer> paused = waitForStillScreen();
  ASSERT_TRUE(paused);

  type("F1");
  Framebuffer withHelp = *paused;
  drawHelpOverlay(withHelp, windowHelpLines());
  ASSERT_TRUE(waitForScreen([&](const Framebuffer& s) { return s == withHelp; },
                            "the help over the paused screen"));

  type("F12");
  const std::vector<fs::path> shots = waitForScreenshots(directory);
  ASSERT_EQ(shots.size(), 1u);
  const std::optional<IndexedImage> shot = readIndexedPng(shots[0].string());
  ASSERT_TRUE(shot);
  EXPECT_TRUE(asScreen(*shot) == *paused) << "the screenshot is not the program's screen";
  ASSERT_TRUE(shots[0].is_absolute());
  waitForTitle("screenshot saved to " + shots[0].string());

  type("Escape");
  ASSERT_TRUE(waitForScreen([&](const Framebuffer& s) { return s == *paused; },
                            "the paused screen without the help"));
  EXPECT_NE(server_->windowTitle(window_).value_or("").find("paused"), std::string::npos)
      << "Esc ended the pause";
  type("space");  // ends the pause
  waitForTitle([](const std::string& title) { return title == kWindowTitle; }, "no state");
  type("space");
  expectEndsWithStatusZero();
}

// Without --capture-dir a screenshot goes to the pictures folder that user-dirs.dirs names.
TEST_F(Overlay, ScreenshotsGoToTheDesktopsPicturesFolderByDefault) {
  const fs::path home = freshDirectory("overlay-home");
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Bilder");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  ASSERT_NO_FATAL_FAILURE(
      start(kFirstBuild, Streams::Pipes, {}, {{"HOME", home.string()}, {"XDG_CONFIG_HOME", ""}}));
  type("F12");
  const std::vector<fs::path> shots = waitForScreenshots(home / "Bilder");
  ASSERT_EQ(shots.size(), 1u);
  waitForTitle("screenshot saved to " + shots[0].string());
  type("space");
  expectEndsWithStatusZero();
}

}  // namespace
}  // namespace ruitvlk::window_test
