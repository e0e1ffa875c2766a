// The line builder of this processor picks the same bytes as the plain form, which is what
// the picking means.
#include "kernels/line_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace ruitvlk {
namespace {

// Both forms against bytes worked out by hand, so that the plain form is held on its own and
// not only as the measure of the other.
TEST(LineChunks, PicksEightBytesFromLowAndEightFromHigh) {
  std::vector<std::uint8_t> colours(40);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = static_cast<std::uint8_t>(i);
  }
  const LineChunk chunk{{15, 0, 7, 8, 1, 1, 9, 14, 3, 3, 3, 10, 2, 11, 12, 13}, 4, 30, 2};
  const std::vector<std::uint8_t> expected{0xEE, 0xEE, 37, 4,  11, 30, 5,  5,  31,   36,
                                           7,    7,    7,  32, 6,  33, 34, 35, 0xEE, 0xEE};
  for (const auto build : {&buildLine, &buildLinePlain}) {
    std::vector<std::uint8_t> line(20, 0xEE);
    build(std::span(&chunk, 1), colours.data(), line.data());
    EXPECT_EQ(line, expected) << (build == &buildLine ? "this processor's form" : "plain form");
  }
}

TEST(LineChunks, ThisProcessorsFormBuildsWhatThePlainFormBuilds) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> colours(1000);
  for (std::uint8_t& colour : colours) {
    colour = static_cast<std::uint8_t>(random() % 16);
  }
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<LineChunk> chunks(1 + random() % 40);
    for (LineChunk& chunk : chunks) {
      for (std::uint8_t& pick : chunk.picks) {
        pick = static_cast<std::uint8_t>(random() % 16);
      }
      chunk.low = static_cast<std::uint16_t>(random() % (colours.size() - 7));
      chunk.high = static_cast<std::uint16_t>(random() % (colours.size() - 7));
      // Chunks may overlap, as the last of a line does: the later one wins in both forms.
      chunk.column = static_cast<std::uint16_t>(random() % 600);
    }
    std::vector<std::uint8_t> fast(616, 0);
    std::vector<std::uint8_t> plain(616, 0);
    buildLine(chunks, colours.data(), fast.data());
    buildLinePlain(chunks, colours.data(), plain.data());
    ASSERT_EQ(fast, plain) << "trial " << trial;
  }
}

// A line into several rows, as the repeated rows of a box row are drawn: every row holds what
// picking it on its own gives, and the bytes between the rows and after the last are left as
// they were. The chunks cover the line's width, the last one over part of the one before.
// Chunks whose sources are one run of sixteen bytes go through that run's own form too.
TEST(LineChunks, LinesIntoSeveralRowsAreEachTheLinePickedOnItsOwn) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> colours(600);
  for (std::uint8_t& colour : colours) {
    colour = static_cast<std::uint8_t>(random() % 16);
  }
  constexpr int kPitch = 640;
  for (const bool oneRun : {false, true}) {
    for (const int width : {16, 17, 40, 470}) {
      std::vector<LineChunk> chunks;
      for (int x = 0; x < width; x += 16) {
        LineChunk chunk{};
        for (std::uint8_t& pick : chunk.picks) {
          pick = static_cast<std::uint8_t>(random() % 16);
        }
        chunk.low = static_cast<std::uint16_t>(random() % (colours.size() - 15));
        chunk.high = oneRun ? static_cast<std::uint16_t>(chunk.low + 8)
                            : static_cast<std::uint16_t>(random() % (colours.size() - 7));
        chunk.column = static_cast<std::uint16_t>(std::min(x, width - 16));
        chunks.push_back(chunk);
      }
      const auto build = oneRun ? &buildLinesOfOneRun : &buildLines;
      for (const int rows : {1, 2, 3, 4, 5, 7}) {
        std::vector<std::uint8_t> fast(kPitch * 8, 0xEE);
        std::vector<std::uint8_t> plain(kPitch * 8, 0xEE);
        build(chunks, colours.data(), fast.data() + 3, width, rows, kPitch);
        buildLinesPlain(chunks, colours.data(), plain.data() + 3, rows, kPitch);
        ASSERT_EQ(fast, plain) << "width " << width << ", rows " << rows << ", one run " << oneRun;
      }
    }
  }
}

}  // namespace
}  // namespace ruitvlk
