// What the vector forms of the run kernel (kernels/line_runs.h) share whatever their
// instructions: the late cells between one run and the next, the chain's state along a run,
// where the column runs' cells are, and the byte rows the kernels load as constants.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "kernels/line_runs.h"

namespace ruitvlk::line_runs {

inline std::uint64_t lowBits(int count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Byte rows (permutes' indexes and the like), made once at compile time.
template <int kSize, class Byte>
constexpr std::array<std::uint8_t, kSize> bytesOf(Byte byte) {
  std::array<std::uint8_t, kSize> bytes{};
  for (int i = 0; i < kSize; ++i) {
    bytes[i] = static_cast<std::uint8_t>(byte(i));
  }
  return bytes;
}

// The odd key where the coordinate is odd, from kOddKeys + (a & 1) for a chunk from a, on the
// lines where x * y can be odd; nothing on the others.
inline constexpr auto kOddKeys = bytesOf<65>([](int i) { return (i & 1) != 0 ? 20 : 0; });
inline constexpr std::array<std::uint8_t, 65> kNoOddKeys{};

// A cell of a line across a run that the run has not stored yet: the run after it reads its
// lines 64 bytes at a time, and a load that takes in a byte stored just before waits until
// that store is done (about a fifth of the sweep's time). So the last two cells of each run,
// where the next one starts, wait until after the next run's loads, and that run takes their
// liveness from here instead.
struct LateCell {
  std::uint8_t* line;
  int at;
  std::uint8_t live;
  int change;  // from what the line holds there, which is read as the cell is made late
};
using LateCells = std::array<LateCell, 2>;

// Before the first run nothing is late: two cells that change nothing.
inline LateCells noLateCells(LiveLines& lines) {
  return {{{lines.rows.data(), 0, lines.rows[0], 0}, {lines.rows.data(), 0, lines.rows[0], 0}}};
}

// A run's three lines (its own and the two beside it) and the lines across it.
template <bool kColumn>
struct RunLines {
  LiveLines& lines;
  int across;

  std::uint8_t* lineOf(int at) const { return kColumn ? lines.column(at) : lines.row(at); }
  std::uint8_t* crossOf(int at) const { return kColumn ? lines.row(at) : lines.column(at); }
  std::uint8_t* own() const { return lineOf(across); }
  const std::uint8_t* before() const { return lineOf(across - 1); }
  const std::uint8_t* after() const { return lineOf(across + 1); }
  const std::uint8_t* oddKeys() const {
    return (across & 1) != 0 ? kOddKeys.data() : kNoOddKeys.data();
  }
};

// The chain along a run, chunk by chunk: the liveness of the cell behind the next chunk, and
// of the run's first two cells and its last two (the last in bit 1), in run order, for the
// lines across it: taken from the chunks rather than read back from the run's own line, which
// a load would have to wait for.
struct RunChain {
  std::uint64_t behind;
  std::uint64_t firstTwo = 0;
  std::uint64_t lastTwo = 0;

  // The liveness of the chunk's `count` cells, in run order from bit 0.
  void take(std::uint64_t live, int count, bool firstChunk) {
    if (firstChunk) {
      firstTwo = live;
    }
    lastTwo = count > 1 ? (live >> (count - 2)) & 3 : behind | ((live & 1) << 1);
    behind = (live >> (count - 1)) & 1;
  }
};

// The lines across the run read it only at its ends: where the runs of the same ring and the
// next one meet it. The late cells of the run before are stored now, after this run's loads,
// and this run's last two cells become late.
template <bool kColumn, int kStep>
void finishRun(const RunLines<kColumn>& at, const Run& run, const RunChain& chain,
               LateCells& late) {
  for (const LateCell& cell : late) {
    cell.line[cell.at] = cell.live;
  }
  const int p = at.across;
  const int second = run.length > 1 ? run.first + kStep : run.first;
  at.crossOf(run.first)[p] = chain.firstTwo & 1;
  at.crossOf(second)[p] = run.length > 1 ? (chain.firstTwo >> 1) & 1 : chain.firstTwo & 1;
  auto lateCell = [&](int t, std::uint64_t live) {
    std::uint8_t* line = at.crossOf(t);
    return LateCell{line, p, static_cast<std::uint8_t>(live), static_cast<int>(live) - line[p]};
  };
  const std::array<int, 2> lateAt = run.lateAt();
  late = {lateCell(lateAt[0], run.length > 1 ? chain.lastTwo & 1 : chain.lastTwo >> 1),
          lateCell(lateAt[1], chain.lastTwo >> 1)};
}

// Sweeps each run by sweepRun.template operator()<kColumn, kStep>(run), its kind a template.
template <class SweepRun>
[[gnu::always_inline]] inline void sweepEachRun(const Run* runs, int count, SweepRun&& sweepRun) {
  for (int i = 0; i < count; ++i) {
    const Run& run = runs[i];
    if (run.column) {
      if (run.step > 0) {
        sweepRun.template operator()<true, 1>(run);
      } else {
        sweepRun.template operator()<true, -1>(run);
      }
    } else if (run.step > 0) {
      sweepRun.template operator()<false, 1>(run);
    } else {
      sweepRun.template operator()<false, -1>(run);
    }
  }
}

// Where the column runs' cells are: the blocks of eight by eight cells from (8bx, 8by) that
// have any, each with which of its cells (bit i of byte j for the cell at x = 8bx + i,
// y = 8by + j) and how many of its rows are in the grid. The blocks go from the centre columns
// out: the outer columns' runs come last in the sweep, and a load from a line that a masked
// store has just written waits until that store is done.
struct ColumnBlock {
  int bx;
  int by;
  std::uint64_t cells;
  int rows;
};
struct ColumnCells {
  std::array<ColumnBlock, (kLineCount / 8) * (kLineCount / 8)> blocks{};
  int count = 0;
};

inline constexpr ColumnCells kColumnCells = [] {
  // Ring r's columns are x = r and x = kCells - 1 - r, for y from r + 1 to kCells - 2 - r.
  auto isColumnCell = [](int x, int y) {
    const int ring = std::min(y - 1, kCells - 2 - y);
    const int r = std::min(x, kCells - 1 - x);
    return r >= 1 && r <= ring;
  };
  ColumnCells cells;
  constexpr int kBlockSide = kLineCount / 8;
  for (int i = 0; i < kBlockSide; ++i) {
    // 6, 5, 7, 4, 8, ... 0, 12: the centre first, then a step out to either side.
    const int bx = i % 2 == 0 ? kBlockSide / 2 + i / 2 : kBlockSide / 2 - 1 - i / 2;
    for (int by = 0; by < kBlockSide; ++by) {
      ColumnBlock block{bx, by, 0, std::min(8, kCells - 8 * by)};
      for (int j = 0; j < block.rows; ++j) {
        for (int k = 0; k < 8 && 8 * bx + k < kCells; ++k) {
          if (isColumnCell(8 * bx + k, 8 * by + j)) {
            block.cells |= std::uint64_t{1} << (8 * j + k);
          }
        }
      }
      if (block.cells != 0) {
        cells.blocks[cells.count++] = block;
      }
    }
  }
  return cells;
}();

}  // namespace ruitvlk::line_runs
