// The progress line's words: steps done, of how many, and the time left at the pace so far.
#include "runs/progress_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressLine, SaysTheStepsAndTheTimeLeftAtThePaceSoFar) {
  const struct {
    const char* step;
    long done;
    long total;
    double elapsed;
    const char* text;
  } cases[] = {
      {"frame", 0, 500, 1.0, "frame 0 of 500"},  // no pace yet
      {"frame", 100, 500, 3.0, "frame 100 of 500, about 12 s left"},
      {"frame", 10, 1000, 2.0, "frame 10 of 1000, about 3 min 18 s left"},
      {"frame", 499, 500, 10.0, "frame 499 of 500, about 0 s left"},
      {"frame", 500, 500, 10.0, "frame 500 of 500"},
      {"catching up: pass", 3000, 12000, 0.5, "catching up: pass 3000 of 12000, about 2 s left"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ruitvlk::progressText(c.step, c.done, c.total, c.elapsed), c.text);
  }
}

}  // namespace
