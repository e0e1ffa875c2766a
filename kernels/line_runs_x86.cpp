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
#include "kernels/line_runs_common.h"

#define RUITVLK_LINE_RUNS_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,gfni,pclmul")))

namespace ruitvlk::line_runs {
namespace {

// Byte i from byte 63 - i.
alignas(64) constexpr auto kReversed = bytesOf<64>([](int i) { return 63 - i; });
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
template <bool kColumn, int kStep>
[[gnu::always_inline]] RUITVLK_LINE_RUNS_TARGET inline void sweepRunAvx512(
    std::int16_t* cells, LiveLines& lines, const Constants& k, const Run& run, LateCells& late) {
  const RunLines<kColumn> at{lines, run.across};
  std::uint8_t* own = at.own();
  const std::uint8_t* before = at.before();
  const std::uint8_t* after = at.after();
  const std::uint8_t* oddKeys = at.oddKeys();

  // The late cells of the run before are at the corner where this run starts, so they reach
  // only its first chunk; one of them may be the cell behind it (Run, planRuns). The index is
  // kept in range where there is none, so that both sides can be loaded without a branch.
  const std::uint64_t behindRun = own[run.first - kStep];
  RunChain chain{run.behindLate < 0 ? behindRun : late[run.behindLate & 1].live};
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
    // Into run order before the late cells' changes, which wait for the run before's chain.
    if constexpr (kStep < 0) {
      key = _mm512_permutexvar_epi8(k.reverse, key);
    }
    if (done == 0) {
      for (int j = 0; j < 2; ++j) {
        const auto change = static_cast<char>(late[j].change);
        key = _mm512_mask_add_epi8(key, run.lateByFour[j], key,
                                   _mm512_set1_epi8(static_cast<char>(4 * change)));
        key = _mm512_mask_add_epi8(key, run.lateByOne[j], key, _mm512_set1_epi8(change));
      }
    }
    const __m512i outcome = _mm512_permutexvar_epi8(key, k.setFlip);
    const std::uint64_t set = _mm512_test_epi8_mask(outcome, k.ones);
    const std::uint64_t flip = _mm512_test_epi8_mask(outcome, k.twos);
    const std::uint64_t behind = chain.behind;
    const std::uint64_t live = chainLiveness(prefixXorClmul(set), flip, behind);
    const __m512i index = _mm512_mask_add_epi8(key, (live << 1) | behind, key, k.behindLive);
    const __m512i values = _mm512_permutex2var_epi8(k.valuesDead, index, k.valuesLive);
    chain.take(live, count, done == 0);

    __m512i byCoordinate = values;
    if constexpr (kStep < 0) {
      byCoordinate = _mm512_permutexvar_epi8(k.reverse, values);
    }
    const std::uint64_t inRun = kStep > 0 ? lowBits(count) : ~lowBits(64 - count);
    if constexpr (kColumn) {
      _mm512_mask_storeu_epi8(lines.columnValuesOf(run.across) + a, inRun, byCoordinate);
    } else {
      storeCells(cells + static_cast<std::ptrdiff_t>(run.across) * kCells + a, byCoordinate, inRun);
    }
    _mm512_mask_storeu_epi8(own + a, inRun, _mm512_min_epu8(byCoordinate, k.ones));
  }
  finishRun<kColumn, kStep>(at, run, chain, late);
}

// Byte 8j + i from byte 8i + j: an eight-by-eight block of bytes transposed.
alignas(64) constexpr auto kTransposeBytes = bytesOf<64>([](int out) {
  return 8 * (out % 8) + out / 8;
});

// Each block with column cells: eight columns' values read, transposed into eight rows,
// widened to cells and stored where the column cells are. Once a sweep, and kept out of the
// runs' function so that a profile shows it apart.
[[gnu::noinline]] RUITVLK_LINE_RUNS_TARGET void storeColumnCells(std::int16_t* cells,
                                                                 LiveLines& lines) {
  const __m512i transpose = _mm512_load_si512(kTransposeBytes.data());
  for (int b = 0; b < kColumnCells.count; ++b) {
    const ColumnBlock& block = kColumnCells.blocks[b];
    const int bx = block.bx;
    const int by = block.by;
    // Eight loads rather than a gather, which costs several times as much here, put together
    // in vector registers: put together on the stack, their one wide load would wait for all
    // eight stores.
    auto word = [&lines, bx, by](int i) RUITVLK_LINE_RUNS_TARGET {
      return _mm_loadl_epi64(
          reinterpret_cast<const __m128i*>(lines.columnValuesOf(8 * bx + i) + 8 * by));
    };
    auto quarter = [&word](int i) RUITVLK_LINE_RUNS_TARGET {
      return _mm_unpacklo_epi64(word(i), word(i + 1));
    };
    const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(quarter(0)), quarter(2), 1);
    const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(quarter(4)), quarter(6), 1);
    const __m512i rows = _mm512_permutexvar_epi8(
        transpose, _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1));
    const __m512i upper = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(rows));
    const __m512i lower = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(rows, 1));
    std::int16_t* first = cells + (8 * by) * kCells + 8 * bx;
    auto store = [first, &block](int j, __m128i row) RUITVLK_LINE_RUNS_TARGET {
      if (j < block.rows) {
        _mm_mask_storeu_epi16(first + j * kCells, static_cast<__mmask8>(block.cells >> (8 * j)),
                              row);
      }
    };
    store(0, _mm512_castsi512_si128(upper));
    store(1, _mm512_extracti32x4_epi32(upper, 1));
    store(2, _mm512_extracti32x4_epi32(upper, 2));
    store(3, _mm512_extracti32x4_epi32(upper, 3));
    store(4, _mm512_castsi512_si128(lower));
    store(5, _mm512_extracti32x4_epi32(lower, 1));
    store(6, _mm512_extracti32x4_epi32(lower, 2));
    store(7, _mm512_extracti32x4_epi32(lower, 3));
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
  LateCells late = noLateCells(lines);
  sweepEachRun(runs, count, [&]<bool kColumn, int kStep>(const Run& run) RUITVLK_LINE_RUNS_TARGET {
    sweepRunAvx512<kColumn, kStep>(cells, lines, k, run, late);
  });
  storeColumnCells(cells, lines);
}

// A cell is live where it is above 0.
RUITVLK_LINE_RUNS_TARGET std::uint64_t liveOf(const std::int16_t* cells, __mmask32 within) {
  return _mm512_mask_cmpgt_epi16_mask(within, _mm512_maskz_loadu_epi16(within, cells),
                                      _mm512_setzero_si512());
}

// Rows: two 64-cell halves a row, tested 32 cells at a time, as bits and as bytes. Columns:
// the rows' bits eight rows by eight columns at a time, eight rows' words loaded at once, their
// bytes put into one block a word and each block's bits transposed by one affine instruction, then
// those bytes gathered again into the columns' bits and spread to bytes.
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

  // Thirteen groups of eight rows; the second transpose reads sixteen, the last three clear.
  alignas(64) std::uint8_t blocks[16][128];
  std::memset(blocks[kLineCount / 8], 0, sizeof blocks - sizeof blocks[0] * (kLineCount / 8));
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
