// Golden runs: fixed clocks and key scripts whose final grid and screen are pinned by a hash
// of their content, so that any change of behaviour shows. When a change is intended, the
// failure message prints the new hashes; look at the screens (ruitvlk-replay --screen) before
// taking them over.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "tests/support/replay_fixture.h"

namespace ruitvlk {
namespace {

std::uint64_t fnv1a(const void* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  }
  return hash;
}

std::uint64_t gridHash(const CellGrid& grid) {
  // Cell by cell in a fixed byte order, whatever the machine's.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::int16_t cell : grid.cells) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(cell & 0xFF),
                                    static_cast<unsigned char>((cell >> 8) & 0xFF)};
    for (unsigned char byte : bytes) {
      hash = (hash ^ byte) * 0x100000001b3ull;
    }
  }
  return hash;
}

struct GoldenRun {
  int build;
  const char* clock;
  const char* keys;
  long passes;
  std::uint64_t grid;
  std::uint64_t screen;
};

const GoldenRun kGoldenRuns[] = {
    {1, "12:00:00.00", "3:e 5:1 8:+ 12:u 20:7 25:.", 60, 0x7c1a42a526199d77ull,
     0x7cf9db48db845de7ull},
    {2, "07:30:15.42", "2:i 4:8 6:- 10:z 15:0", 50, 0xd4ded8211e25efafull, 0x93240f51f33b4b1full},
    {1, "23:59:59.99", "1:r 2:3 3:p 4:x 5:5 9:break", 40, 0xb76083647cce8945ull,
     0x510776f039bac168ull},
};

TEST(GoldenRuns, FinalGridAndScreenAreUnchanged) {
  for (const GoldenRun& golden : kGoldenRuns) {
    const auto result =
        testing::runHeadless(golden.keys, golden.passes, golden.build, golden.clock);
    const std::uint64_t grid = gridHash(result.state.grid);
    const std::uint64_t screen = fnv1a(result.screen.pixels.data(), result.screen.pixels.size());
    char hashes[64];
    std::snprintf(hashes, sizeof hashes, "0x%016llxull, 0x%016llxull",
                  static_cast<unsigned long long>(grid), static_cast<unsigned long long>(screen));
    EXPECT_EQ(grid, golden.grid) << golden.keys << " now gives " << hashes;
    EXPECT_EQ(screen, golden.screen) << golden.keys << " now gives " << hashes;
  }
}

}  // namespace
}  // namespace ruitvlk
