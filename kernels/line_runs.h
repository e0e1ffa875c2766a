// A straight run of the sweep done 64 cells at a time instead of one after the other. Every
// input of a run's cells is known before the run but the liveness of the cell just written,
// and that chain is an affine map over one bit per cell (live = set ^ (flip & behind)), which
// a handful of 64-bit operations resolve for 64 cells at once (chainLiveness below). What is
// left per cell, the key from the neighbours' liveness and two table reads, is done by vector
// byte lookups where the processor has them.
#pragma once

#include <array>
#include <cstdint>

namespace ruitvlk::line_runs {

// The grid sides the lines are laid out for, border included, and the room for them.
inline constexpr int kCells = 102;
inline constexpr int kLineCount = 104;  // a whole number of groups of eight, the last two empty
inline constexpr int kLineStride = 128;
// Room before the first line and after the last, so that 64 bytes read from any coordinate a
// chunk of a run reads (-63 up to 101) stay inside; what such a read finds past a line's ends
// only reaches cells outside the run.
inline constexpr int kLineSlack = 64;

// The liveness of every cell as a byte, 0 or 1, twice: by rows (byte x of row line y is cell
// (x, y)) and by columns (byte y of column line x), so that a run of either kind reads its
// neighbours 64 at a time. A sweep keeps them up to date only where later runs read them: a run
// brings its own line up to date and, in the lines across it, its two cells at either end.
struct LiveLines {
  using Bytes = std::array<std::uint8_t, kLineSlack + kLineCount * kLineStride + kLineSlack>;
  alignas(64) Bytes rows{};
  alignas(64) Bytes columns{};
  // The new values of the column runs' cells, by columns: the column runs write them here, and
  // the grid takes them once the runs are done, eight by eight cells transposed at a time,
  // where one store a cell would cost a third of a sweep.
  alignas(64) Bytes columnValues{};
  // The rows as bits, cells 0..63 in rowBits[0][y] and the rest in rowBits[1][y], from which
  // the x86 form transposes the columns (the browser's form transposes the row bytes instead).
  alignas(64) std::array<std::array<std::uint64_t, kLineCount>, 2> rowBits{};

  std::uint8_t* row(int y) { return rows.data() + kLineSlack + y * kLineStride; }
  std::uint8_t* column(int x) { return columns.data() + kLineSlack + x * kLineStride; }
  std::uint8_t* columnValuesOf(int x) { return columnValues.data() + kLineSlack + x * kLineStride; }
};

// The rule's outcomes by key (kernels read them as bytes): setFlip[key] is 1 where the cell
// is live with the cell behind dead, plus 2 where the cell behind being live changes that;
// values[key] is the new value with the cell behind dead, values[64 + key] with it live: 0 or
// a colour, below 16. The x86 form reads set and flip from setFlip; the browser's form, which
// holds both values of a key in one byte, takes them from whether each value is 0.
struct RunTables {
  alignas(64) std::array<std::uint8_t, 64> setFlip{};
  alignas(64) std::array<std::uint8_t, 128> values{};
};

// Bit i, or nothing where i is outside 0..63.
constexpr std::uint64_t bitAt(int i) {
  const auto at = static_cast<unsigned>(i);
  return std::uint64_t{at < 64} << (at & 63);
}

// A run: `length` cells from coordinate `first` along row (or column) `across`, each step
// adding `step` (+1 or -1) to the coordinate.
//
// A kernel stores the last two cells of a run in the lines across it only after the next run's
// loads (a wide load over a byte stored just before waits for that store), so the next run
// finds them stale there. Where they are is fixed by the order of the runs, so planRuns works
// out beforehand how they change the keys of the run's first chunk, in run order (bit i for
// the cell at first + step * i): late cell j adds 4 times its change to the keys in
// lateByFour[j] (it is their diagonal neighbour) and its change to those in lateByOne[j];
// behindLate is the late cell that is the cell behind the run, or -1. Only the first two
// cells' keys are changed (engine/line_sweep.h asserts it of the sweep's runs), so lateKeys[j]
// says the same as one 16-bit number that a change of one adds to the first two keys taken
// together, the first cell's in the low byte.
struct Run {
  bool column;
  int across;
  int first;
  int step;
  int length;
  std::array<std::uint64_t, 2> lateByFour{};
  std::array<std::uint64_t, 2> lateByOne{};
  int behindLate = -1;
  std::array<int, 2> lateKeys{};

  constexpr int last() const { return first + step * (length - 1); }
  // The coordinates of the late cells this run leaves: its second last cell and its last.
  constexpr std::array<int, 2> lateAt() const {
    return {length > 1 ? last() - step : last(), last()};
  }
};

// Fills in each run's late-cell fields from the run before it (the first has none).
constexpr void planRuns(Run* runs, int count) {
  for (int i = 1; i < count; ++i) {
    const Run& before = runs[i - 1];
    Run& run = runs[i];
    auto bitOf = [&run](int at) { return bitAt(run.step > 0 ? at - run.first : run.first - at); };
    // The run before's late cells are at `across` of its lines across, which are of the other
    // kind than it; this run's own lines are at run.across and its sides one either way, so the
    // late cells can be on them only where the two runs are of different kinds.
    const bool lateOnThisKind = before.column != run.column;
    const int at = before.across;
    for (int j = 0; j < 2; ++j) {
      const int line = before.lateAt()[j];
      const bool side = lateOnThisKind && (line == run.across - 1 || line == run.across + 1);
      const bool own = lateOnThisKind && line == run.across;
      run.lateByFour[j] = side ? bitOf(at - 1) | bitOf(at + 1) : 0;
      run.lateByOne[j] = (side ? bitOf(at) : 0) | (own ? bitOf(at - run.step) : 0);
      int keys = 0;
      for (int cell = 0; cell < 2; ++cell) {
        const int byFour = static_cast<int>((run.lateByFour[j] >> cell) & 1);
        const int byOne = static_cast<int>((run.lateByOne[j] >> cell) & 1);
        keys += (4 * byFour + byOne) << (8 * cell);
      }
      run.lateKeys[j] = keys;
      if (own && at == run.first - run.step) {
        run.behindLate = j;
      }
    }
  }
}

// Whether this build has a vector form (kBuilt, set by the build for the processors it has one
// for) and this processor the instructions of it (supported()). Where either is missing the
// sweep goes cell by cell and nothing else here is called.
inline constexpr bool kBuilt = RUITVLK_LINE_RUNS != 0;
bool supported();

// Both sets of lines from the grid (kCells x kCells cells, rows adjacent).
void fillLines(const std::int16_t* cells, LiveLines& lines);

// Sweeps runs[0], runs[1], ... in turn, as the whole sweep: stores the new values of every
// run's cells. The lines are the sweep's own from fillLines on, and the grid is whole only
// once all the runs are done: the column runs' cells are stored at the end.
void sweepRuns(std::int16_t* cells, LiveLines& lines, const RunTables& tables, const Run* runs,
               int count);

// The liveness of 64 cells of a run in its order, where bit i of
// `set` is cell i's with the cell before it dead and bit i of `flip` whether the cell before it
// being live changes that; `behind` (0 or 1) is the liveness of the cell before cell 0.
// Between two cells whose flip is 0 the liveness of each is the xor of the sets from the
// last such cell on, so it is a prefix xor held across those resets.
inline std::uint64_t chainLiveness(std::uint64_t prefixXorOfSet, std::uint64_t flip,
                                   std::uint64_t behind) {
  const std::uint64_t resets = ~flip;
  // At each reset the prefix xor before it, which the cells up to the next reset undo.
  const std::uint64_t heldOnes = (prefixXorOfSet << 1) & resets;
  // The carry of each held one runs up through the cells that flip and lands on the next reset.
  const std::uint64_t nextResets = (flip + (heldOnes << 1)) & resets;
  std::uint64_t held = nextResets - heldOnes;
  // Before the first reset the cell behind the chunk stands in for one.
  held |= ((resets & (0 - resets)) - 1) & (0 - behind);
  return prefixXorOfSet ^ held;
}

}  // namespace ruitvlk::line_runs
