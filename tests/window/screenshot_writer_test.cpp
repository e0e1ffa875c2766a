/*
 * Checks the names that screenshots get in a folder and that a ScreenshotWriter leaves its files
 * behind when it goes. The name tests fix the time to one second, so that reserveScreenshotName
 * has to tell names apart by number alone, and they compare both the returned path and the error
 * text. The writer test reads the PNG files back and looks for one marked pixel from each screen.
 */
#include "window/screenshot_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/png_reader.h"
#include "tests/support/temp_directory.h"

namespace ruitvlk {
namespace {

using testing::TempDirectory;

// 2026-12-23 at a quarter past noon, local time.
std::time_t noonOnTheDay() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 23;
  local.tm_hour = 12;
  local.tm_min = 15;
  local.tm_sec = 9;
  // A negative value lets mktime work out whether daylight saving applies, so the hour stays 12 in
  // the local zone.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST(ScreenshotNames, TakeTheTimeAndANumberWhenTheNameExistsAndNeverWriteOverAFile) {
  const TempDirectory directory("ruitvlk-shots");
  std::ofstream(directory.file("ruitvlk-20261223-121509.png")) << "keep me";
  std::string error;
  const std::string dir = directory.path().string();
  EXPECT_EQ(reserveScreenshotName(dir, noonOnTheDay(), error),
            directory.file("ruitvlk-20261223-121509-2.png"));
  // Nothing here creates the -2 file, so this call gets -3 only because the call before left its
  // name taken: reserving a name claims it.
  EXPECT_EQ(reserveScreenshotName(dir, noonOnTheDay(), error),
            directory.file("ruitvlk-20261223-121509-3.png"));
  std::ifstream kept(directory.file("ruitvlk-20261223-121509.png"));
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");

  // A folder given with a slash at its end gives one slash before the name.
  EXPECT_EQ(reserveScreenshotName(dir + "/", noonOnTheDay(), error),
            directory.file("ruitvlk-20261223-121509-4.png"));

  EXPECT_FALSE(reserveScreenshotName(directory.file("missing"), noonOnTheDay(), error));
  EXPECT_NE(error.find("cannot create " + directory.file("missing") + "/ruitvlk-"),
            std::string::npos)
      << error;
}

// Which name comes with which names taken already: the first free one, counted from -2.
TEST(ScreenshotNames, TheFirstFreeNumberIsTakenAndTheLastOneEndsTheSearch) {
  const std::string stem = "ruitvlk-20261223-121509";
  // The plain name and -2 to -999 make 999 names, which leaves none to reserve.
  std::vector<std::string> upToTheLast{stem + ".png"};
  for (int suffix = 2; suffix <= 999; ++suffix) {
    upToTheLast.push_back(stem + "-" + std::to_string(suffix) + ".png");
  }
  const struct {
    const char* name;
    std::vector<std::string> taken;
    std::string reserved;  // empty: none
  } cases[] = {
      {"none taken", {}, stem + ".png"},
      {"a numbered one only", {stem + "-2.png"}, stem + ".png"},
      {"a gap", {stem + ".png", stem + "-3.png"}, stem + "-2.png"},
      {"a run", {stem + ".png", stem + "-2.png", stem + "-3.png"}, stem + "-4.png"},
      {"another second", {"ruitvlk-20261223-121508.png"}, stem + ".png"},
      {"every one", upToTheLast, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, or the files of one would take names from the next.
    const TempDirectory directory("ruitvlk-shots");
    for (const std::string& name : c.taken) {
      std::ofstream(directory.file(name)) << "taken";
    }
    std::string error;
    const std::optional<std::string> reserved =
        reserveScreenshotName(directory.path().string(), noonOnTheDay(), error);
    if (c.reserved.empty()) {
      EXPECT_FALSE(reserved);
      EXPECT_EQ(error, "cannot create " + directory.file(stem) + ".png: every name from " +
                           directory.file(stem) + ".png to -999 is taken");
    } else {
      EXPECT_EQ(reserved, directory.file(c.reserved)) << error;
    }
  }
}

TEST(ScreenshotWriter, WritesEveryScreenItWasGivenBeforeItGoes) {
  const TempDirectory directory("ruitvlk-shots");
  Framebuffer first;
  first.at(5, 7) = 12;
  Framebuffer second;
  second.at(639, 479) = 9;
  {
    // The block ends the writer's life before the folder is read, so both screens must be on disk
    // once its destructor returns.
    ScreenshotWriter writer(directory.path().string(), "ruitvlk");
    writer.save(first);
    writer.save(second);
  }
  std::vector<IndexedImage> images;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    const auto image = readIndexedPng(entry.path().string());
    ASSERT_TRUE(image) << entry.path();
    images.push_back(*image);
  }
  ASSERT_EQ(images.size(), 2u);
  // A directory iterator gives files in no set order, so the pixel set to 12 tells which image is
  // the first screen. If neither image has it, the check of images[1] fails.
  const bool firstFirst = images[0].at(5, 7) == 12;
  EXPECT_EQ(images[firstFirst ? 0 : 1].at(5, 7), 12);
  EXPECT_EQ(images[firstFirst ? 1 : 0].at(639, 479), 9);
  EXPECT_EQ(images[0].width, kScreenWidth);
  EXPECT_EQ(images[0].height, kScreenHeight);
}

}  // namespace
}  // namespace ruitvlk
