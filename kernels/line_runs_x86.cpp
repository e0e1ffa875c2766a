// On x86-64 with AVX-512 (byte permutes, byte masks) and GFNI: a chunk's 64 keys are a few
// byte adds of the lines, each of its two table reads one byte permute, and the columns'
// lines a transpose of eight-by-eight bit blocks, one affine instruction each. Other
// processors sweep cell by cell.
//
// GCC 12's AVX-512 intrinsics start several results from a deliberately undefined vector,
// which its uninitialised-use warnings take for a fault of the caller.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "kernels/line_runs.h"

#define RUITVLK_LINE_RUNS_TARGET [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,gfni,pclmul")]]

namespace ruitvlk::line_runs {
namespace {

std::uint64_t lowBits(int count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Byte permutes' indexes and other byte rows, made once at compile time.
template <int kSize, class Byte>
constexpr std::array<std::uint8_t, kSize> bytesOf(Byte byte) {
  std::array<std::uint8_t, kSize> bytes{};
  for (int i = 0; i < kSize; ++i) {
    bytes[i] = static_cast<std::uint8_t>(byte(i));
  }
  return bytes;
}

// Byte i from byte 63 - i.
alignas(64) constexpr auto kReversed = bytesOf<64>([](int i) { return 63 - i; });
// The odd key where the coordinate is odd, from kOddKeys + (a & 1) for a chunk from a, on the
// lines where x * y can be odd; nothing on the others.
constexpr auto kOddKeys = bytesOf<65>([](int i) { return (i & 1) != 0 ? 20 : 0; });
constexpr std::array<std::uint8_t, 65> kNoOddKeys{};
// Eight words of eight bytes each (a row each) to one word per byte column, rows last to first
// (byte 8k + 7 - i from byte 8i + k), as the affine transpose takes them.
alignas(64) constexpr auto kToBlocks = bytesOf<64>([](int out) {
  return 8 * (7 - out % 8) + out / 8;
});
// Sixteen words of four bytes (one byte of each of four columns) to four lines of sixteen
// bytes (byte 16c + j from byte 4j + c).
alignas(64) constexpr auto kToColumns = bytesOf<64>([](int out) {
  return 4 * (out % 16) + out / 16;
});

RUITVLK_LINE_RUNS_TARGET std::uint64_t prefixXorClmul(std::uint64_t bits) {
  const __m128i product =
      _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(bits)), _mm_set1_epi64x(-1), 0);
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
}

RUITVLK_LINE_RUNS_TARGET __m512i bytesAt(const std::uint8_t* at) {
  return _mm512_loadu_si512(at);
}

// Cells i = 0..63 of a row from `cell` on take byte i of `values` where `mask` has bit i.
RUITVLK_LINE_RUNS_TARGET void storeCells(std::int16_t* cell, __m512i values, std::uint64_t mask) {
  _mm512_mask_storeu_epi16(cell, static_cast<__mmask32>(mask),
                           _mm512_cvtepu8_epi16(_mm512_castsi512_si256(values)));
  _mm512_mask_storeu_epi16(cell + 32, static_cast<__mmask32>(mask >> 32),
                           _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(values, 1)));
}

// What every run reads of the tables, and the byte constants, loaded once a sweep.
struct Constants {
  __m512i ones;
  __m512i twos;
  __m512i behindLive;
  __m512i reverse;
  __m512i setFlip;
  __m512i valuesDead;
  __m512i valuesLive;
};

// One run along a row (kColumn false) or a column, counting up (kStep 1) or down.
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

// Bit i, or nothing where i is outside 0..63.
inline std::uint64_t bitAt(int i) {
  const auto at = static_cast<unsigned>(i);
  return std::uint64_t{at < 64} << (at & 63);
}

template <bool kColumn, int kStep>
RUITVLK_LINE_RUNS_TARGET [[gnu::always_inline]] inline void sweepRunAvx512(
    std::int16_t* cells, LiveLines& lines, const Constants& k, const Run& run, LateCells& late) {
  const int p = run.across;
  auto lineOf = [&lines](int at) { return kColumn ? lines.column(at) : lines.row(at); };
  auto crossOf = [&lines](int at) { return kColumn ? lines.row(at) : lines.column(at); };
  std::uint8_t* own = lineOf(p);
  const std::uint8_t* before = lineOf(p - 1);
  const std::uint8_t* after = lineOf(p + 1);
  const std::uint8_t* oddKeys = (p & 1) != 0 ? kOddKeys.data() : kNoOddKeys.data();

  // The late cells are at the corner where this run starts, so they reach only its first
  // chunk: as a change of the keys there, worked out without a branch.
  const int firstA = kStep > 0 ? run.first : run.first - 63;
  std::uint64_t behind = own[run.first - kStep];
  std::array<std::uint64_t, 2> byFour{};
  std::array<std::uint64_t, 2> byOne{};
  for (int j = 0; j < 2; ++j) {
    const LateCell& cell = late[j];
    const std::uint64_t side = 0 - std::uint64_t{cell.line == before || cell.line == after};
    const std::uint64_t ownLine = 0 - std::uint64_t{cell.line == own};
    byFour[j] = side & (bitAt(cell.at - 1 - firstA) | bitAt(cell.at + 1 - firstA));
    byOne[j] = (side & bitAt(cell.at - firstA)) | (ownLine & bitAt(cell.at - kStep - firstA));
    behind = cell.line == own && cell.at == run.first - kStep ? cell.live : behind;
  }
  // The liveness of the run's first two cells and its last two (the last in bit 1), in run
  // order, for the lines
  // across it: taken from the chunks rather than read back from the run's own line, which a
  // load would have to wait for (the stores to it are masked).
  std::uint64_t firstTwo = 0;
  std::uint64_t lastTwo = 0;
  for (int done = 0; done < run.length; done += 64) {
    const int count = std::min(64, run.length - done);
    const int start = run.first + kStep * done;
    // Byte i of the chunk is the cell at coordinate a + i; in run order that is the same for
    // a run that counts up, and reversed for one that counts down.
    const int a = kStep > 0 ? start : start - 63;
    const __m512i diagonals =
        _mm512_add_epi8(_mm512_add_epi8(bytesAt(before + a - 1), bytesAt(before + a + 1)),
                        _mm512_add_epi8(bytesAt(after + a - 1), bytesAt(after + a + 1)));
    const __m512i sides =
        _mm512_add_epi8(_mm512_add_epi8(bytesAt(before + a), bytesAt(after + a)),
                        _mm512_add_epi8(bytesAt(own + a + kStep), bytesAt(oddKeys + (a & 1))));
    // No byte's sum leaves it (the largest key is 39), so a word shift multiplies bytes by 4.
    __m512i key = _mm512_add_epi8(_mm512_slli_epi16(diagonals, 2), sides);
    if (done == 0) {
      for (int j = 0; j < 2; ++j) {
        const auto change = static_cast<char>(late[j].change);
        key = _mm512_mask_add_epi8(key, byFour[j], key,
                                   _mm512_set1_epi8(static_cast<char>(4 * change)));
        key = _mm512_mask_add_epi8(key, byOne[j], key, _mm512_set1_epi8(change));
      }
    }
    if constexpr (kStep < 0) {
      key = _mm512_permutexvar_epi8(k.reverse, key);
    }
    const __m512i outcome = _mm512_permutexvar_epi8(key, k.setFlip);
    const std::uint64_t set = _mm512_test_epi8_mask(outcome, k.ones);
    const std::uint64_t flip = _mm512_test_epi8_mask(outcome, k.twos);
    const std::uint64_t live = chainLiveness(prefixXorClmul(set), flip, behind);
    const __m512i index = _mm512_mask_add_epi8(key, (live << 1) | behind, key, k.behindLive);
    const __m512i values = _mm512_permutex2var_epi8(k.valuesDead, index, k.valuesLive);
    if (done == 0) {
      firstTwo = live;
    }
    lastTwo = count > 1 ? (live >> (count - 2)) & 3 : behind | ((live & 1) << 1);
    behind = (live >> (count - 1)) & 1;

    __m512i byCoordinate = values;
    if constexpr (kStep < 0) {
      byCoordinate = _mm512_permutexvar_epi8(k.reverse, values);
    }
    const std::uint64_t inRun = kStep > 0 ? lowBits(count) : ~lowBits(64 - count);
    if constexpr (kColumn) {
      _mm512_mask_storeu_epi8(lines.columnValuesOf(p) + a, inRun, byCoordinate);
    } else {
      storeCells(cells + static_cast<std::ptrdiff_t>(p) * kCells + a, byCoordinate, inRun);
    }
    _mm512_mask_storeu_epi8(own + a, inRun, _mm512_min_epu8(byCoordinate, k.ones));
  }

  // The lines across the run read it only at its ends: where the runs of the same ring and
  // the next one meet it.
  for (const LateCell& cell : late) {
    cell.line[cell.at] = cell.live;
  }
  const int last = run.first + kStep * (run.length - 1);
  const int second = run.length > 1 ? run.first + kStep : run.first;
  const int secondLast = run.length > 1 ? last - kStep : last;
  crossOf(run.first)[p] = firstTwo & 1;
  crossOf(second)[p] = run.length > 1 ? (firstTwo >> 1) & 1 : firstTwo & 1;
  auto lateCell = [&](int t, std::uint64_t live) {
    std::uint8_t* line = crossOf(t);
    return LateCell{line, p, static_cast<std::uint8_t>(live), static_cast<int>(live) - line[p]};
  };
  late = {lateCell(secondLast, run.length > 1 ? lastTwo & 1 : lastTwo >> 1),
          lateCell(last, lastTwo >> 1)};
}

// Where the column runs' cells are, by blocks of eight by eight cells from (8bx, 8by): which
// blocks have any, and for each row y and block column bx which of its eight cells (bit i for
// x = 8bx + i).
struct ColumnCells {
  std::array<std::array<bool, kLineCount / 8>, kLineCount / 8> block{};
  std::array<std::array<std::uint8_t, kLineCount / 8>, kCells> inRow{};
};

constexpr ColumnCells kColumnCells = [] {
  ColumnCells cells;
  for (int y = 0; y < kCells; ++y) {
    // Ring r's columns are x = r and x = kCells - 1 - r, for y from r + 1 to kCells - 2 - r.
    const int ring = std::min(y - 1, kCells - 2 - y);
    for (int r = 1; r <= ring; ++r) {
      for (const int x : {r, kCells - 1 - r}) {
        cells.block[x / 8][y / 8] = true;
        cells.inRow[y][x / 8] = static_cast<std::uint8_t>(cells.inRow[y][x / 8] | (1 << (x % 8)));
      }
    }
  }
  return cells;
}();

// Byte 8j + i from byte 8i + j: an eight-by-eight block of bytes transposed.
alignas(64) constexpr auto kTransposeBytes = bytesOf<64>([](int out) {
  return 8 * (out % 8) + out / 8;
});

// Each block with column cells: eight columns' values gathered, transposed into eight rows,
// widened to cells and stored where the column cells are.
RUITVLK_LINE_RUNS_TARGET void storeColumnCells(std::int16_t* cells, LiveLines& lines) {
  const __m512i transpose = _mm512_load_si512(kTransposeBytes.data());
  for (int bx = 0; bx < kLineCount / 8; ++bx) {
    for (int by = 0; by < kLineCount / 8; ++by) {
      if (!kColumnCells.block[bx][by]) {
        continue;
      }
      // Eight loads rather than a gather, which costs several times as much here.
      auto word = [&lines, bx, by](int i) {
        std::uint64_t bytes;
        std::memcpy(&bytes, lines.columnValuesOf(8 * bx + i) + 8 * by, sizeof bytes);
        return static_cast<long long>(bytes);
      };
      const __m512i rows = _mm512_permutexvar_epi8(
          transpose,
          _mm512_set_epi64(word(7), word(6), word(5), word(4), word(3), word(2), word(1), word(0)));
      const __m512i upper = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(rows));
      const __m512i lower = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(rows, 1));
      for (int j = 0; j < 8 && 8 * by + j < kCells; ++j) {
        const int y = 8 * by + j;
        const __m512i half = j < 4 ? upper : lower;
        const __m128i row = j % 4 == 0   ? _mm512_castsi512_si128(half)
                            : j % 4 == 1 ? _mm512_extracti32x4_epi32(half, 1)
                            : j % 4 == 2 ? _mm512_extracti32x4_epi32(half, 2)
                                         : _mm512_extracti32x4_epi32(half, 3);
        _mm_mask_storeu_epi16(cells + y * kCells + 8 * bx, kColumnCells.inRow[y][bx], row);
      }
    }
  }
}

RUITVLK_LINE_RUNS_TARGET void sweepRunsAvx512(std::int16_t* cells, LiveLines& lines,
                                              const RunTables& tables, const Run* runs, int count) {
  const Constants k{
      _mm512_set1_epi8(1),
      _mm512_set1_epi8(2),
      _mm512_set1_epi8(64),
      _mm512_load_si512(kReversed.data()),
      _mm512_load_si512(tables.setFlip.data()),
      _mm512_load_si512(tables.values.data()),
      _mm512_load_si512(tables.values.data() + 64),
  };
  // Before the first run nothing is late: two cells that change nothing.
  LateCells late{
      {{lines.rows.data(), 0, lines.rows[0], 0}, {lines.rows.data(), 0, lines.rows[0], 0}}};
  for (int i = 0; i < count; ++i) {
    const Run& run = runs[i];
    if (run.column) {
      if (run.step > 0) {
        sweepRunAvx512<true, 1>(cells, lines, k, run, late);
      } else {
        sweepRunAvx512<true, -1>(cells, lines, k, run, late);
      }
    } else if (run.step > 0) {
      sweepRunAvx512<false, 1>(cells, lines, k, run, late);
    } else {
      sweepRunAvx512<false, -1>(cells, lines, k, run, late);
    }
  }
  storeColumnCells(cells, lines);
}

// A cell is live where it is above 0.
RUITVLK_LINE_RUNS_TARGET std::uint64_t liveOf(const std::int16_t* cells, __mmask32 within) {
  return _mm512_mask_cmpgt_epi16_mask(within, _mm512_maskz_loadu_epi16(within, cells),
                                      _mm512_setzero_si512());
}

// Rows: two 64-cell halves a row, tested 32 cells at a time, as bits and as bytes. Columns:
// the rows' bits eight rows by eight columns at a time, the bytes gathered into one block a
// word and each block's bits transposed by one affine instruction, then those bytes gathered
// again into the columns' bits and spread to bytes.
RUITVLK_LINE_RUNS_TARGET void fillLinesAvx512(const std::int16_t* cells, LiveLines& lines) {
  const __m512i ones = _mm512_set1_epi8(1);
  constexpr __mmask32 kAll = ~__mmask32{0};
  constexpr __mmask32 kRowEnd = (__mmask32{1} << (kCells - 96)) - 1;
  for (int y = 0; y < kCells; ++y) {
    const std::int16_t* row = cells + y * kCells;
    const std::uint64_t low = liveOf(row, kAll) | (liveOf(row + 32, kAll) << 32);
    const std::uint64_t high = liveOf(row + 64, kAll) | (liveOf(row + 96, kRowEnd) << 32);
    lines.rowBits[0][y] = low;
    lines.rowBits[1][y] = high;
    _mm512_storeu_si512(lines.row(y), _mm512_maskz_mov_epi8(low, ones));
    _mm512_storeu_si512(lines.row(y) + 64, _mm512_maskz_mov_epi8(high, ones));
  }

  alignas(64) std::uint8_t blocks[16][128] = {};
  const __m512i blockIndex = _mm512_load_si512(kToBlocks.data());
  const __m512i transposeBits = _mm512_set1_epi64(static_cast<long long>(0x8040201008040201ull));
  for (int group = 0; group < kLineCount / 8; ++group) {
    for (int half = 0; half < 2; ++half) {
      const __m512i bits = _mm512_load_si512(lines.rowBits[half].data() + 8 * group);
      const __m512i block = _mm512_permutexvar_epi8(blockIndex, bits);
      _mm512_store_si512(blocks[group] + 64 * half,
                         _mm512_gf2p8affine_epi64_epi8(transposeBits, block, 0));
    }
  }

  const __m512i columnIndex = _mm512_load_si512(kToColumns.data());
  const __m512i blockRows = _mm512_setr_epi32(0, 128, 256, 384, 512, 640, 768, 896, 1024, 1152,
                                              1280, 1408, 1536, 1664, 1792, 1920);
  for (int x = 0; x < kCells; x += 4) {
    const __m512i four = _mm512_i32gather_epi32(blockRows, &blocks[0][x], 1);
    alignas(64) std::uint64_t columns[8];
    _mm512_store_si512(columns, _mm512_permutexvar_epi8(columnIndex, four));
    for (int c = 0; c < 4 && x + c < kCells; ++c) {
      std::uint8_t* line = lines.column(x + c);
      _mm512_storeu_si512(line, _mm512_maskz_mov_epi8(columns[2 * c], ones));
      _mm512_storeu_si512(line + 64, _mm512_maskz_mov_epi8(columns[2 * c + 1], ones));
    }
  }
}

}  // namespace

bool supported() {
  static const bool kHas =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
      __builtin_cpu_supports("gfni") && __builtin_cpu_supports("pclmul");
  return kHas;
}

void fillLines(const std::int16_t* cells, LiveLines& lines) {
  fillLinesAvx512(cells, lines);
}

void sweepRuns(std::int16_t* cells, LiveLines& lines, const RunTables& tables, const Run* runs,
               int count) {
  sweepRunsAvx512(cells, lines, tables, runs, count);
}

}  // namespace ruitvlk::line_runs
