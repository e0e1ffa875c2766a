// The progress line's words: frames done, of how many, and the time left at the pace so far.
#include "tools/replay/progress_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressLine, SaysTheFramesAndTheTimeLeftAtThePaceSoFar) {
  const struct {
    long done;
    long total;
    double elapsed;
    const char* text;
  } cases[] = {
      {0, 500, 1.0, "frame 0 of 500"},  // no pace yet
      {100, 500, 3.0, "frame 100 of 500, about 12 s left"},
      {10, 1000, 2.0, "frame 10 of 1000, about 3 min 18 s left"},
      {499, 500, 10.0, "frame 499 of 500, about 0 s left"},
      {500, 500, 10.0, "frame 500 of 500"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ruitvlk::replay::progressText(c.done, c.total, c.elapsed), c.text);
  }
}

}  // namespace
