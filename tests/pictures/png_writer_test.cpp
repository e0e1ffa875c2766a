/*
 * Images written by writeIndexedPng and writeScreenPng are read back with the test reader and
 * compared in size, pixels and palette; then come calls that must fail. The fixture hands out
 * paths in a temporary directory and lists what lies there, which is how the tests see that no
 * partial file stays behind. A failing call must return false, give its reason in the error string
 * and leave an older file of that name as it was. The last test turns to the reader itself, since
 * the comparisons would mean little if it accepted damaged files.
 */
#include "pictures/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/png_reader.h"
#include "tests/support/temp_directory.h"

namespace ruitvlk {
namespace {

namespace fs = std::filesystem;

// Each test writes into a directory of its own, so tests may run side by side.
class PngWriterTest : public ::testing::Test {
 protected:
  std::string pathOf(const std::string& file) const { return directory_.file(file); }
  std::vector<fs::path> filesLeft() const {
    // Lists one level only, so what lies inside a subdirectory is not counted; the default-made
    // iterator marks the end of the range.
    return {fs::directory_iterator(directory_.path()), fs::directory_iterator()};
  }

 private:
  const testing::TempDirectory directory_{"ruitvlk-png"};
};

void expectSamePalette(const std::vector<Rgb>& actual, std::span<const Rgb> expected) {
  // A fatal failure leaves only this function, and the calling test goes on. It keeps the loop
  // from reading past the end of a shorter palette.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(actual[index].r, expected[index].r) << "red of colour " << index;
    EXPECT_EQ(actual[index].g, expected[index].g) << "green of colour " << index;
    EXPECT_EQ(actual[index].b, expected[index].b) << "blue of colour " << index;
  }
}

// Every colour number 0..255 once, on a 32 x 8 image, with a palette whose red, green and blue
// differ in every entry: a swapped channel, a shifted row or a dropped pixel all show.
TEST_F(PngWriterTest, ImageReadsBackWithTheSamePixelsAndPalette) {
  constexpr int kWidth = 32;
  constexpr int kHeight = 8;
  std::vector<std::uint8_t> pixels(kWidth * kHeight);
  std::vector<Rgb> palette(256);
  for (int index = 0; index < 256; ++index) {
    // 37 is odd and so shares no factor with 256, which makes this a permutation: 0 gives 11, 1
    // gives 48, and 7 gives 270 - 256 = 14.
    pixels[index] = static_cast<std::uint8_t>((index * 37 + 11) % 256);
    palette[index] = {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index),
                      static_cast<std::uint8_t>(index * 7)};
  }
  std::string error;
  ASSERT_TRUE(writeIndexedPng(pathOf("image.png"), kWidth, kHeight, pixels, palette, error))
      << error;

  const auto image = readIndexedPng(pathOf("image.png"), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, kWidth);
  EXPECT_EQ(image->height, kHeight);
  EXPECT_EQ(image->pixels, pixels);
  expectSamePalette(image->palette, palette);
  EXPECT_EQ(filesLeft().size(), 1u) << "the partial file is left behind";
}

TEST_F(PngWriterTest, ScreenReadsBackWithTheStandardPalette) {
  Framebuffer framebuffer;
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kScreenWidth; ++column) {
      // Stripes eight pixels wide that move on by one colour per row, so a row out of place shows:
      // (0, 0) is 0, while (8, 0) and (0, 1) are both 1.
      framebuffer.at(column, row) = static_cast<std::uint8_t>((column / 8 + row) % kColourCount);
    }
  }
  std::string error;
  ASSERT_TRUE(writeScreenPng(pathOf("screen.png"), framebuffer, error)) << error;

  const auto image = readIndexedPng(pathOf("screen.png"), error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, kScreenWidth);
  ASSERT_EQ(image->height, kScreenHeight);
  // Given both ends of both ranges, std::equal also compares their lengths, so a reader that
  // returned too few pixels fails here instead of being read past its end.
  EXPECT_TRUE(std::equal(framebuffer.pixels.begin(), framebuffer.pixels.end(),
                         image->pixels.begin(), image->pixels.end()));
  expectSamePalette(image->palette, kStandardPalette);
}

// A missing directory fails before anything is written; a directory in the way fails only
// when the finished file is moved into place, after the whole image has been encoded.
TEST_F(PngWriterTest, UnwritablePathFailsWithAReasonAndLeavesNoFile) {
  fs::create_directory(pathOf("taken.png"));
  // An entry inside keeps the directory from being removed as an empty one, so the name stays
  // taken.
  fs::create_directory(pathOf("taken.png") + "/inside");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {pathOf("missing/image.png"), "No such file or directory"},
      {pathOf("taken.png"), "Is a directory"},
  };
  // A valid 2 x 2 image whose colour is in the palette, so that only the path can make the call
  // fail.
  const std::vector<std::uint8_t> pixels(4, 1);
  for (const auto& [path, reason] : cases) {
    std::string error;
    EXPECT_FALSE(writeIndexedPng(path, 2, 2, pixels, kStandardPalette, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // After either case the blocking directory must be the only entry: the write that got as far
    // as encoding must have removed its partial file too.
    EXPECT_EQ(filesLeft(), std::vector<fs::path>{pathOf("taken.png")}) << path;
  }
}

// One refused call: the image, how many colours of a shared palette it is given, and a piece of
// text that the error must contain.
struct UnwritableImage {
  const char* what;
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
  std::size_t paletteSize;
  const char* reason;
};

TEST_F(PngWriterTest, ImageThatCannotBeWrittenFailsAndKeepsTheOlderFile) {
  // One entry more than the 256 that an 8-bit index can reach; each case takes the first
  // paletteSize entries, and their colours do not matter.
  const std::vector<Rgb> bigPalette(257);
  // A 3 x 2 image needs 6 pixels, so 5 and 7 miss by one on either side. In the colour case 16 is
  // the first number beyond a palette of 16, and it stands at index 4: row 4 / 3 = 1, column 4 % 3
  // = 1. The widest image has the right number of pixels, all of colour 0, so nothing but its
  // width is wrong.
  const UnwritableImage cases[] = {
      {"zero width", 0, 2, {}, 16, "is not positive"},
      {"too few pixels", 3, 2, std::vector<std::uint8_t>(5), 16, "5 pixels given for a 3 x 2"},
      {"too many pixels", 3, 2, std::vector<std::uint8_t>(7), 16, "7 pixels given for a 3 x 2"},
      {"no palette", 1, 1, {0}, 0, "a palette of 0 colours"},
      {"palette too large", 1, 1, {0}, 257, "a palette of 257 colours"},
      {"colour beyond the palette", 3, 2, {0, 1, 2, 3, 16, 5}, 16, "pixel (1, 1) has colour 16"},
      // Refused by libpng itself, half way into writing the file.
      {"wider than libpng allows", 1'000'001, 1, std::vector<std::uint8_t>(1'000'001), 16, "IHDR"},
  };
  // A single pixel of colour 7, which is in none of the refused images, so the older file can be
  // told from them.
  const std::vector<std::uint8_t> older{7};
  std::string error;
  ASSERT_TRUE(writeIndexedPng(pathOf("image.png"), 1, 1, older, kStandardPalette, error));

  for (const UnwritableImage& image : cases) {
    // The string also serves the reader below; emptied here, it can only hold a reason from this
    // case's own call.
    error.clear();
    const std::span<const Rgb> palette(bigPalette.data(), image.paletteSize);
    EXPECT_FALSE(writeIndexedPng(pathOf("image.png"), image.width, image.height, image.pixels,
                                 palette, error))
        << image.what;
    EXPECT_NE(error.find(image.reason), std::string::npos) << image.what << ": " << error;

    const auto kept = readIndexedPng(pathOf("image.png"), error);
    ASSERT_TRUE(kept) << image.what << ": " << error;
    EXPECT_EQ(kept->pixels, older) << image.what;
    // Only the older file may remain, even after the case that fails with the writing already
    // begun.
    EXPECT_EQ(filesLeft().size(), 1u) << image.what;
  }
}

TEST_F(PngWriterTest, ReaderRefusesMissingAndDamagedFiles) {
  std::string error;
  EXPECT_FALSE(readIndexedPng(pathOf("absent.png"), error));
  EXPECT_NE(error.find("absent.png"), std::string::npos) << error;

  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // reader opens it.
  std::ofstream(pathOf("text.png")) << "this is not a picture\n";
  EXPECT_FALSE(readIndexedPng(pathOf("text.png"), error));
  EXPECT_NE(error.find("text.png"), std::string::npos) << error;

  const std::vector<std::uint8_t> pixels(64 * 64, 3);
  ASSERT_TRUE(writeIndexedPng(pathOf("cut.png"), 64, 64, pixels, kStandardPalette, error));
  // Unlike the text file, the half that is kept still begins as a real PNG, so the reader has to
  // notice that the rest is gone.
  fs::resize_file(pathOf("cut.png"), fs::file_size(pathOf("cut.png")) / 2);
  EXPECT_FALSE(readIndexedPng(pathOf("cut.png"), error));
}

}  // namespace
}  // namespace ruitvlk
