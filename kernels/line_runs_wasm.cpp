// In the browser, with the 128-bit SIMD instructions (which the build enables): a chunk of 64
// cells is four vectors of sixteen bytes. Its keys are byte adds of the lines; a table read is
// a byte swizzle of each of the table's sixteen-byte parts (an index past a part gives 0, so
// the parts' reads are ORed), and the keys are below 48, so three parts hold what they read.
// Masks of 64 cells come from four byte bitmasks; there are no masked stores, so the bytes of
// a chunk outside its run are stored back as they were.
#include <wasm_simd128.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "kernels/line_runs.h"
#include "kernels/line_runs_common.h"

namespace ruitvlk::line_runs {
namespace {

using Chunk = std::array<v128_t, 4>;

Chunk bytesAt(const std::uint8_t* at) {
  return {wasm_v128_load(at), wasm_v128_load(at + 16), wasm_v128_load(at + 32),
          wasm_v128_load(at + 48)};
}

Chunk add(const Chunk& a, const Chunk& b) {
  return {wasm_i8x16_add(a[0], b[0]), wasm_i8x16_add(a[1], b[1]), wasm_i8x16_add(a[2], b[2]),
          wasm_i8x16_add(a[3], b[3])};
}

// The chunk's bytes in the other order: byte i from byte 63 - i.
Chunk reversed(const Chunk& c) {
  auto back = [](v128_t v) {
    return wasm_i8x16_shuffle(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  };
  return {back(c[3]), back(c[2]), back(c[1]), back(c[0])};
}

// The sign bits of the chunk's bytes, byte i to bit i.
std::uint64_t signBits(const Chunk& c) {
  return std::uint64_t{wasm_i8x16_bitmask(c[0])} | (std::uint64_t{wasm_i8x16_bitmask(c[1])} << 16) |
         (std::uint64_t{wasm_i8x16_bitmask(c[2])} << 32) |
         (std::uint64_t{wasm_i8x16_bitmask(c[3])} << 48);
}

// Bit i of `bits` to byte i, all ones or zero.
Chunk bytesOfBits(std::uint64_t bits) {
  const v128_t all = wasm_i64x2_splat(static_cast<std::int64_t>(bits));
  const v128_t bit = wasm_u8x16_make(1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128);
  auto part = [&](v128_t spread) { return wasm_i8x16_eq(wasm_v128_and(spread, bit), bit); };
  return {part(wasm_i8x16_shuffle(all, all, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1)),
          part(wasm_i8x16_shuffle(all, all, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3)),
          part(wasm_i8x16_shuffle(all, all, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5)),
          part(wasm_i8x16_shuffle(all, all, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7))};
}

// A 48-byte table read by the three parts' indexes of a key (the key, less 16, less 32).
struct KeyParts {
  v128_t low;
  v128_t middle;
  v128_t high;
};

struct Table48 {
  v128_t low;
  v128_t middle;
  v128_t high;

  explicit Table48(const std::uint8_t* bytes)
      : low(wasm_v128_load(bytes)),
        middle(wasm_v128_load(bytes + 16)),
        high(wasm_v128_load(bytes + 32)) {}

  v128_t read(const KeyParts& key) const {
    return wasm_v128_or(
        wasm_v128_or(wasm_i8x16_swizzle(low, key.low), wasm_i8x16_swizzle(middle, key.middle)),
        wasm_i8x16_swizzle(high, key.high));
  }
};

KeyParts partsOf(v128_t key) {
  const v128_t sixteen = wasm_i8x16_splat(16);
  const v128_t middle = wasm_i8x16_sub(key, sixteen);
  return {key, middle, wasm_i8x16_sub(middle, sixteen)};
}

// The outcome tables with each byte where the instructions want it: flip in the sign bit
// and set in the bit below it, so that each is one bitmask away.
struct Constants {
  Table48 setFlip;
  Table48 valuesDead;
  Table48 valuesLive;
};

// setFlip's bits moved up by six, ready for the bitmasks.
std::array<std::uint8_t, 48> signedSetFlip(const RunTables& tables) {
  std::array<std::uint8_t, 48> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(tables.setFlip[i] << 6);
  }
  return bytes;
}

std::uint64_t prefixXor(std::uint64_t bits) {
  for (int shift = 1; shift < 64; shift *= 2) {
    bits ^= bits << shift;
  }
  return bits;
}

// Byte i of `value` stored at `to` + i where `inRun` has it; the bytes outside go back as
// they were.
void storeBytes(std::uint8_t* to, v128_t value, v128_t inRun) {
  wasm_v128_store(to, wasm_v128_bitselect(value, wasm_v128_load(to), inRun));
}

// Likewise for sixteen cells from `to`, widened from the bytes.
void storeCells(std::int16_t* to, v128_t value, v128_t inRun) {
  const v128_t low = wasm_u16x8_extend_low_u8x16(value);
  const v128_t high = wasm_u16x8_extend_high_u8x16(value);
  wasm_v128_store(to,
                  wasm_v128_bitselect(low, wasm_v128_load(to), wasm_i16x8_extend_low_i8x16(inRun)));
  wasm_v128_store(to + 8, wasm_v128_bitselect(high, wasm_v128_load(to + 8),
                                              wasm_i16x8_extend_high_i8x16(inRun)));
}

// One run along a row (kColumn false) or a column, counting up (kStep 1) or down.
template <bool kColumn, int kStep>
[[gnu::always_inline]] inline void sweepRunWasm(std::int16_t* cells, LiveLines& lines,
                                                const Constants& k, const Run& run,
                                                LateCells& late) {
  const RunLines<kColumn> at{lines, run.across};
  std::uint8_t* own = at.own();
  const std::uint8_t* before = at.before();
  const std::uint8_t* after = at.after();
  const std::uint8_t* oddKeys = at.oddKeys();

  const int firstA = kStep > 0 ? run.first : run.first - 63;
  const LateKeys lateKeys = lateKeysOf<kColumn, kStep>(late, at, run, firstA);
  RunChain chain{lateKeys.behind};
  const v128_t iota = wasm_u8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int done = 0; done < run.length; done += 64) {
    const int count = std::min(64, run.length - done);
    const int start = run.first + kStep * done;
    // Byte i of the chunk is the cell at coordinate a + i; in run order that is the same for
    // a run that counts up, and reversed for one that counts down.
    const int a = kStep > 0 ? start : start - 63;
    const Chunk diagonals = add(add(bytesAt(before + a - 1), bytesAt(before + a + 1)),
                                add(bytesAt(after + a - 1), bytesAt(after + a + 1)));
    const Chunk sides = add(add(bytesAt(before + a), bytesAt(after + a)),
                            add(bytesAt(own + a + kStep), bytesAt(oddKeys + (a & 1))));
    Chunk key;
    for (int q = 0; q < 4; ++q) {
      key[q] = wasm_i8x16_add(wasm_i8x16_shl(diagonals[q], 2), sides[q]);
    }
    if (done == 0) {
      // Most late cells hold what their lines do, and change no key.
      for (int j = 0; j < 2; ++j) {
        if (late[j].change == 0) {
          continue;
        }
        const Chunk byFour = bytesOfBits(lateKeys.byFour[j]);
        const Chunk byOne = bytesOfBits(lateKeys.byOne[j]);
        const v128_t four = wasm_i8x16_splat(static_cast<std::int8_t>(4 * late[j].change));
        const v128_t one = wasm_i8x16_splat(static_cast<std::int8_t>(late[j].change));
        for (int q = 0; q < 4; ++q) {
          key[q] = wasm_i8x16_add(
              key[q], wasm_i8x16_add(wasm_v128_and(byFour[q], four), wasm_v128_and(byOne[q], one)));
        }
      }
    }
    if constexpr (kStep < 0) {
      key = reversed(key);
    }
    std::array<KeyParts, 4> parts;
    Chunk outcome;
    for (int q = 0; q < 4; ++q) {
      parts[q] = partsOf(key[q]);
      outcome[q] = k.setFlip.read(parts[q]);
    }
    const std::uint64_t flip = signBits(outcome);
    for (v128_t& part : outcome) {
      part = wasm_i8x16_shl(part, 1);
    }
    const std::uint64_t set = signBits(outcome);
    const std::uint64_t behind = chain.behind;
    const std::uint64_t live = chainLiveness(prefixXor(set), flip, behind);
    const Chunk behindLive = bytesOfBits((live << 1) | behind);
    Chunk values;
    for (int q = 0; q < 4; ++q) {
      values[q] = wasm_v128_bitselect(k.valuesLive.read(parts[q]), k.valuesDead.read(parts[q]),
                                      behindLive[q]);
    }
    chain.take(live, count, done == 0);

    if constexpr (kStep < 0) {
      values = reversed(values);
    }
    // The chunk's bytes from `from` up to `to` are in the run.
    const int from = kStep > 0 ? 0 : 64 - count;
    const int to = kStep > 0 ? count : 64;
    const v128_t one = wasm_i8x16_splat(1);
    for (int q = 0; q < 4; ++q) {
      const v128_t index = wasm_i8x16_add(iota, wasm_i8x16_splat(static_cast<std::int8_t>(16 * q)));
      const v128_t inRun =
          wasm_v128_and(wasm_u8x16_ge(index, wasm_i8x16_splat(static_cast<std::int8_t>(from))),
                        wasm_u8x16_lt(index, wasm_i8x16_splat(static_cast<std::int8_t>(to))));
      if constexpr (kColumn) {
        storeBytes(lines.columnValuesOf(run.across) + a + 16 * q, values[q], inRun);
      } else {
        storeCells(cells + static_cast<std::ptrdiff_t>(run.across) * kCells + a + 16 * q, values[q],
                   inRun);
      }
      storeBytes(own + a + 16 * q, wasm_u8x16_min(values[q], one), inRun);
    }
  }
  finishRun<kColumn, kStep>(at, run, chain, late);
}

// An eight-by-eight block of bytes transposed: eight words of eight bytes in, byte i of word
// j out as byte j of word i, two words a vector (words 0 and 1 in the first).
std::array<v128_t, 4> transposed(const std::array<std::uint64_t, 8>& words) {
  auto pair = [&words](int i) {
    return wasm_i64x2_make(static_cast<std::int64_t>(words[i]),
                           static_cast<std::int64_t>(words[i + 1]));
  };
  const v128_t w01 = pair(0);
  const v128_t w23 = pair(2);
  const v128_t w45 = pair(4);
  const v128_t w67 = pair(6);
  // Bytes j of words 0..3 (then 4..7) side by side, for j = 0..3 and then 4..7.
  const v128_t low03 =
      wasm_i8x16_shuffle(w01, w23, 0, 8, 16, 24, 1, 9, 17, 25, 2, 10, 18, 26, 3, 11, 19, 27);
  const v128_t high03 =
      wasm_i8x16_shuffle(w01, w23, 4, 12, 20, 28, 5, 13, 21, 29, 6, 14, 22, 30, 7, 15, 23, 31);
  const v128_t low47 =
      wasm_i8x16_shuffle(w45, w67, 0, 8, 16, 24, 1, 9, 17, 25, 2, 10, 18, 26, 3, 11, 19, 27);
  const v128_t high47 =
      wasm_i8x16_shuffle(w45, w67, 4, 12, 20, 28, 5, 13, 21, 29, 6, 14, 22, 30, 7, 15, 23, 31);
  auto join = [](v128_t a, v128_t b, auto first) {
    constexpr int kF = decltype(first)::value;
    return wasm_i8x16_shuffle(a, b, kF, kF + 1, kF + 2, kF + 3, kF + 16, kF + 17, kF + 18, kF + 19,
                              kF + 4, kF + 5, kF + 6, kF + 7, kF + 20, kF + 21, kF + 22, kF + 23);
  };
  return {join(low03, low47, std::integral_constant<int, 0>{}),
          join(low03, low47, std::integral_constant<int, 8>{}),
          join(high03, high47, std::integral_constant<int, 0>{}),
          join(high03, high47, std::integral_constant<int, 8>{})};
}

// Each block with column cells: its eight columns' values transposed into eight rows of eight
// cells, one vector each, stored where the column cells are.
void storeColumnCells(std::int16_t* cells, LiveLines& lines) {
  const v128_t bit = wasm_i16x8_make(1, 2, 4, 8, 16, 32, 64, 128);
  for (int bx = 0; bx < kLineCount / 8; ++bx) {
    for (int by = 0; by < kLineCount / 8; ++by) {
      if (!kColumnCells.block[bx][by]) {
        continue;
      }
      std::array<std::uint64_t, 8> columns;
      for (int i = 0; i < 8; ++i) {
        std::memcpy(&columns[i], lines.columnValuesOf(8 * bx + i) + 8 * by, sizeof columns[i]);
      }
      const std::array<v128_t, 4> rows = transposed(columns);
      for (int j = 0; j < 8 && 8 * by + j < kCells; ++j) {
        const int y = 8 * by + j;
        const std::uint8_t inRow = kColumnCells.inRow[y][bx];
        if (inRow == 0) {
          continue;
        }
        const v128_t row = j % 2 == 0 ? wasm_u16x8_extend_low_u8x16(rows[j / 2])
                                      : wasm_u16x8_extend_high_u8x16(rows[j / 2]);
        const v128_t mask = wasm_i16x8_eq(wasm_v128_and(wasm_i16x8_splat(inRow), bit), bit);
        std::int16_t* to = cells + y * kCells + 8 * bx;
        wasm_v128_store(to, wasm_v128_bitselect(row, wasm_v128_load(to), mask));
      }
    }
  }
}

// The rows: a cell is live where it is above 0, tested eight cells at a time and narrowed to
// bytes (the last six one by one, as a load of eight would leave the grid on its last row).
void fillRows(const std::int16_t* cells, LiveLines& lines) {
  const v128_t one = wasm_i8x16_splat(1);
  const v128_t zero = wasm_i16x8_splat(0);
  for (int y = 0; y < kCells; ++y) {
    const std::int16_t* row = cells + y * kCells;
    std::uint8_t* line = lines.row(y);
    for (int x = 0; x < 96; x += 16) {
      const v128_t low = wasm_i16x8_gt(wasm_v128_load(row + x), zero);
      const v128_t high = wasm_i16x8_gt(wasm_v128_load(row + x + 8), zero);
      wasm_v128_store(line + x, wasm_v128_and(wasm_i8x16_narrow_i16x8(low, high), one));
    }
    auto live = [row](int x) { return static_cast<std::uint8_t>(row[x] > 0); };
    wasm_v128_store(line + 96, wasm_u8x16_make(live(96), live(97), live(98), live(99), live(100),
                                               live(101), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  }
}

// Sixteen vectors interleaved in pairs (i with i + 8), by bytes, pairs, fours or eights.
template <int kWidth>
void interleave(std::array<v128_t, 16>& v) {
  std::array<v128_t, 16> out;
  for (int i = 0; i < 8; ++i) {
    const v128_t a = v[i];
    const v128_t b = v[i + 8];
    if constexpr (kWidth == 1) {
      out[2 * i] = wasm_i8x16_shuffle(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
      out[2 * i + 1] =
          wasm_i8x16_shuffle(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    } else if constexpr (kWidth == 2) {
      out[2 * i] = wasm_i16x8_shuffle(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
      out[2 * i + 1] = wasm_i16x8_shuffle(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
    } else if constexpr (kWidth == 4) {
      out[2 * i] = wasm_i32x4_shuffle(a, b, 0, 4, 1, 5);
      out[2 * i + 1] = wasm_i32x4_shuffle(a, b, 2, 6, 3, 7);
    } else {
      out[2 * i] = wasm_i64x2_shuffle(a, b, 0, 2);
      out[2 * i + 1] = wasm_i64x2_shuffle(a, b, 1, 3);
    }
  }
  v = out;
}

// The columns: the rows transposed sixteen by sixteen bytes.
void fillColumns(LiveLines& lines) {
  constexpr int kBlocks = (kCells + 15) / 16;
  for (int by = 0; by < kBlocks; ++by) {
    for (int bx = 0; bx < kBlocks; ++bx) {
      std::array<v128_t, 16> v;
      for (int i = 0; i < 16; ++i) {
        const int y = 16 * by + i;
        v[i] = y < kLineCount ? wasm_v128_load(lines.row(y) + 16 * bx) : wasm_i8x16_splat(0);
      }
      // Each round takes one bit of the row's index into the byte's place in the vector:
      // after four, byte i of vector x is byte x of row i.
      interleave<1>(v);
      interleave<1>(v);
      interleave<1>(v);
      interleave<1>(v);
      for (int i = 0; i < 16 && 16 * bx + i < kCells; ++i) {
        wasm_v128_store(lines.column(16 * bx + i) + 16 * by, v[i]);
      }
    }
  }
}

}  // namespace

bool supported() {
  return true;
}

void fillLines(const std::int16_t* cells, LiveLines& lines) {
  fillRows(cells, lines);
  fillColumns(lines);
}

void sweepRuns(std::int16_t* cells, LiveLines& lines, const RunTables& tables, const Run* runs,
               int count) {
  const std::array<std::uint8_t, 48> setFlip = signedSetFlip(tables);
  const Constants k{Table48(setFlip.data()), Table48(tables.values.data()),
                    Table48(tables.values.data() + 64)};
  LateCells late = noLateCells(lines);
  sweepEachRun(runs, count, [&]<bool kColumn, int kStep>(const Run& run) {
    sweepRunWasm<kColumn, kStep>(cells, lines, k, run, late);
  });
  storeColumnCells(cells, lines);
}

}  // namespace ruitvlk::line_runs
