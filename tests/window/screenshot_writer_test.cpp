#include "window/screenshot_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  EXPECT_EQ(reserveScreenshotName(dir, noonOnTheDay(), error),
            directory.file("ruitvlk-20261223-121509-3.png"));
  std::ifstream kept(directory.file("ruitvlk-20261223-121509.png"));
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");

  EXPECT_FALSE(reserveScreenshotName(directory.file("missing"), noonOnTheDay(), error));
  EXPECT_NE(error.find("cannot create " + directory.file("missing") + "/ruitvlk-"),
            std::string::npos)
      << error;
}

TEST(ScreenshotWriter, WritesEveryScreenItWasGivenBeforeItGoes) {
  const TempDirectory directory("ruitvlk-shots");
  Framebuffer first;
  first.at(5, 7) = 12;
  Framebuffer second;
  second.at(639, 479) = 9;
  {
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
  const bool firstFirst = images[0].at(5, 7) == 12;
  EXPECT_EQ(images[firstFirst ? 0 : 1].at(5, 7), 12);
  EXPECT_EQ(images[firstFirst ? 1 : 0].at(639, 479), 9);
  EXPECT_EQ(images[0].width, kScreenWidth);
  EXPECT_EQ(images[0].height, kScreenHeight);
}

}  // namespace
}  // namespace ruitvlk
