/*
 * Writes short animations through GifAnimation into temporary directories and checks them in two
 * ways: decoded again by the test reader, and as raw bytes at the head of the file. screens()
 * supplies frames whose known differences give the rectangles to expect. A writer is created with
 * a path and a delay, takes its frames and is finished; the result then lies at partialPath(), and
 * moving it to its final name is left to the caller.
 */
#include "pictures/gif_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/palette.h"
#include "tests/support/gif_reader.h"
#include "tests/support/temp_directory.h"

namespace ruitvlk {
namespace {

using testing::TempDirectory;

// Three screens: one with every colour in a pattern, one with a small block changed, and the
// same again.
std::vector<Framebuffer> screens() {
  Framebuffer first;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The colour steps every 7 columns but every 5 rows, so swapped axes show: (35, 0) gets 5
      // and (0, 35) gets 7.
      first.at(x, y) = static_cast<std::uint8_t>((x / 7 + y / 5) % kColourCount);
    }
  }
  Framebuffer second = first;
  for (int y = 100; y < 120; ++y) {
    for (int x = 300; x < 333; ++x) {
      // Adding one modulo the colour count changes every pixel of the block, the highest colour
      // wrapping to 0, so the block's corner is truly where the change begins.
      second.at(x, y) = static_cast<std::uint8_t>((second.at(x, y) + 1) % kColourCount);
    }
  }
  // The pattern gives this pixel 639 / 7 + 479 / 5 = 91 + 95 = 186, which is colour 10 of 16, so
  // 15 is a real change.
  second.at(639, 479) = 15;
  return {first, second, second};
}

TEST(GifWriter, FramesReadBackAsTheScreensWithOnlyTheChangedRectangleAfterTheFirst) {
  const TempDirectory directory("ruitvlk-gif");
  const std::string path = directory.file("run.gif");
  std::string error;
  const std::vector<Framebuffer> written = screens();
  {
    auto gif = GifAnimation::create(path, 7, error);
    ASSERT_TRUE(gif) << error;
    for (const Framebuffer& screen : written) {
      ASSERT_TRUE(gif->addFrame(screen, error)) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file shows before it is finished";
    ASSERT_TRUE(gif->finish(error)) << error;
    // The finished animation still lies under its partial name; the reading below depends on this
    // move.
    std::filesystem::rename(gif->partialPath(), path);
  }
  const std::optional<Animation> animation = readAnimation(path, error);
  ASSERT_TRUE(animation) << error;
  EXPECT_TRUE(animation->loopsForEver);
  ASSERT_EQ(animation->palette.size(), static_cast<std::size_t>(kColourCount));
  for (int i = 0; i < kColourCount; ++i) {
    EXPECT_EQ(animation->palette[i].r, kStandardPalette[i].r);
    EXPECT_EQ(animation->palette[i].g, kStandardPalette[i].g);
    EXPECT_EQ(animation->palette[i].b, kStandardPalette[i].b);
  }
  ASSERT_EQ(animation->frames.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(animation->frames[i].screen == written[i]);
    EXPECT_EQ(animation->frames[i].delayHundredths, 7);
  }
  const GifFrame& whole = animation->frames[0];
  EXPECT_EQ(std::tie(whole.left, whole.top, whole.width, whole.height),
            std::make_tuple(0, 0, kScreenWidth, kScreenHeight));
  // From the block's corner to the changed last pixel.
  const GifFrame& changed = animation->frames[1];
  // Columns 300 to 639 make 340 and rows 100 to 479 make 380: one rectangle spans both changes and
  // the unchanged pixels between them.
  EXPECT_EQ(std::tie(changed.left, changed.top, changed.width, changed.height),
            std::make_tuple(300, 100, 340, 380));
  // An unchanged screen still takes a frame, cut down to one pixel, so that its delay counts and
  // the number of frames matches the screens given.
  const GifFrame& same = animation->frames[2];
  EXPECT_EQ(same.width * same.height, 1);
}

// The other view of the colours: the bytes at the head of the file, against the standard
// 16-colour palette written out here, not the table the writer takes its colours from.
TEST(GifWriter, TheFileBeginsWithTheSixteenStandardColours) {
  const TempDirectory directory("ruitvlk-gif");
  std::string error;
  auto gif = GifAnimation::create(directory.file("run.gif"), 4, error);
  ASSERT_TRUE(gif) << error;
  ASSERT_TRUE(gif->addFrame(screens().front(), error)) << error;
  ASSERT_TRUE(gif->finish(error)) << error;
  std::ifstream in(gif->partialPath(), std::ios::binary);
  // Six bytes of signature and version, seven of logical screen descriptor, then 16 colours of
  // three bytes each.
  std::vector<unsigned char> head(13 + 48);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  ASSERT_TRUE(in);
  // "GIF89a", 640 x 480, and a global colour table of 2^(3+1) entries.
  EXPECT_EQ(std::string(head.begin(), head.begin() + 6), "GIF89a");
  // GIF stores sizes low byte first: 640 is 0x0280 and 480 is 0x01E0.
  EXPECT_EQ(std::vector<unsigned char>(head.begin() + 6, head.begin() + 10),
            (std::vector<unsigned char>{0x80, 0x02, 0xE0, 0x01}));
  // The mask keeps the top bit, which says that a global table follows, and the low three, which
  // hold its size; the colour resolution and sort bits between them are not checked.
  EXPECT_EQ(head[10] & 0x87, 0x83);
  const std::vector<unsigned char> colours{
      0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA,
      0xAA, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA,
      0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0x55, 0xFF, 0xFF,
      0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::vector<unsigned char>(head.begin() + 13, head.end()), colours);
}

TEST(GifWriter, AnUnfinishedAnimationLeavesNoFile) {
  const TempDirectory directory("ruitvlk-gif");
  std::string error;
  {
    auto gif = GifAnimation::create(directory.file("run.gif"), 4, error);
    ASSERT_TRUE(gif) << error;
    ASSERT_TRUE(gif->addFrame(Framebuffer{}, error)) << error;
  }
  // The writer has gone out of scope without finish(), and its partial file must have gone with
  // it.
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
  EXPECT_FALSE(GifAnimation::create(directory.file("missing/run.gif"), 4, error));
  EXPECT_NE(error.find("missing/run.gif"), std::string::npos) << error;
}

}  // namespace
}  // namespace ruitvlk
