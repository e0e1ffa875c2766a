// In the browser, with the 128-bit SIMD instructions (which the build enables): a chunk of 32
// cells is two vectors of sixteen bytes, and a run's last sixteen cells or fewer are one. Its keys
// are byte adds of the lines. The rule's two values of a key (the cell behind dead, and live) are
// colours below 16, so one 48-byte table holds both as the low and high half of a byte, and one
// read of it, three byte swizzles ORed (an index past a part gives 0), gives set, flip and both
// values.
//
// What makes it quick in the browser's compiler: every vector constant is read once a sweep
// from memory the compiler cannot see into, since a constant written in the loop becomes
// several instructions at each use; the chain's bits become byte masks by one swizzle of their
// word and a test of each byte's bit, which costs less than two table reads a vector; the loops use
// only instructions that the browser makes one to three x86 instructions of (no byte shifts, no
// "not equal", no unsigned compares); and every loop whose vectors are indexed is one that the
// compiler unrolls, as it would otherwise keep them in memory.
#include <wasm_simd128.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

#include "kernels/line_runs.h"
#include "kernels/line_runs_common.h"

namespace ruitvlk::line_runs {
namespace {

// Two vectors a chunk: the rings' runs are mostly short, and a wider chunk spends more on
// bytes outside its run than it saves in chunks. Where sixteen cells or fewer are left of a
// run, as in a quarter of the chunks, the chunk is one vector.
constexpr int kParts = 2;
constexpr int kWidth = 16 * kParts;
template <int kChunkParts>
using Chunk = std::array<v128_t, kChunkParts>;

// 0xFF for each bit of the index, byte i for bit i.
alignas(16) constexpr auto kByteMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int i = 0; i < 8; ++i) {
      if ((bits >> i) & 1) {
        masks[bits] |= std::uint64_t{0xFF} << (8 * i);
      }
    }
  }
  return masks;
}();

// The bytes of a chunk in its run, read from kWidth bytes on: 0xFF, then none, then 0xFF (from
// kWidth - count for a run that counts up, and from 2 kWidth - width + count for one that
// counts down, in a chunk `width` bytes wide).
alignas(16) constexpr auto kInRun = bytesOf<3 * kWidth>([](int i) {
  return i < kWidth || i >= 2 * kWidth ? 0xFF : 0;
});

// The vector constants, as bytes; read through a pointer that the compiler cannot follow, so
// that they stay values loaded once a sweep rather than constants in the loops.
struct ConstantBytes {
  alignas(16) std::array<std::uint8_t, 16> reverse;
  alignas(16) std::array<std::uint8_t, 16> sixteen;
  alignas(16) std::array<std::uint8_t, 16> lowHalves;
  alignas(16) std::array<std::uint8_t, 16> one;
  alignas(16) std::array<std::array<std::uint8_t, 16>, 2> spread;
  alignas(16) std::array<std::uint8_t, 16> bitOfByte;
};
constexpr ConstantBytes kConstantBytes{
    bytesOf<16>([](int i) { return 15 - i; }),
    bytesOf<16>([](int) { return 16; }),
    bytesOf<16>([](int) { return 0x0F; }),
    bytesOf<16>([](int) { return 1; }),
    {bytesOf<16>([](int i) { return i / 8; }), bytesOf<16>([](int i) { return 2 + i / 8; })},
    bytesOf<16>([](int i) { return 1 << (i % 8); }),
};
const ConstantBytes* volatile constantBytes = &kConstantBytes;

struct Constants {
  v128_t reverse;
  v128_t sixteen;
  v128_t lowHalves;
  v128_t one;
  // Byte i: which byte of a 32-bit word holds bit 16q + i (spread[q]), and that bit in it.
  std::array<v128_t, 2> spread;
  v128_t bitOfByte;
  // Byte k: the value of key k + 16p with the cell behind dead in the low half, live in the
  // high half.
  std::array<v128_t, 3> values;
};

Constants constantsOf(const RunTables& tables) {
  const ConstantBytes& bytes = *constantBytes;
  Constants k{wasm_v128_load(bytes.reverse.data()),
              wasm_v128_load(bytes.sixteen.data()),
              wasm_v128_load(bytes.lowHalves.data()),
              wasm_v128_load(bytes.one.data()),
              {wasm_v128_load(bytes.spread[0].data()), wasm_v128_load(bytes.spread[1].data())},
              wasm_v128_load(bytes.bitOfByte.data()),
              {}};
  alignas(16) std::array<std::uint8_t, 48> both{};
  for (std::size_t key = 0; key < both.size(); ++key) {
    both[key] = static_cast<std::uint8_t>(tables.values[key] | (tables.values[64 + key] << 4));
  }
  for (int p = 0; p < 3; ++p) {
    k.values[p] = wasm_v128_load(both.data() + 16 * p);
  }
  return k;
}

// The bytes of each part's table at its key (the key, less 16, less 32).
v128_t valuesOf(const Constants& k, v128_t key) {
  const v128_t middle = wasm_i8x16_sub(key, k.sixteen);
  const v128_t high = wasm_i8x16_sub(middle, k.sixteen);
  return wasm_v128_or(
      wasm_v128_or(wasm_i8x16_swizzle(k.values[0], key), wasm_i8x16_swizzle(k.values[1], middle)),
      wasm_i8x16_swizzle(k.values[2], high));
}

// Bits 16q..16q + 15 of `bits` (of the low 32) as byte masks: each byte takes the byte of
// `bits` that holds its bit, and tests that bit.
v128_t bytesOfBits(const Constants& k, std::uint64_t bits, int q) {
  const v128_t spread =
      wasm_i8x16_swizzle(wasm_i32x4_splat(static_cast<std::int32_t>(bits)), k.spread[q]);
  return wasm_i8x16_eq(wasm_v128_and(spread, k.bitOfByte), k.bitOfByte);
}

// The chunk's bytes in the other order: byte i from byte 16 kChunkParts - 1 - i.
template <int kChunkParts>
Chunk<kChunkParts> reversed(const Constants& k, const Chunk<kChunkParts>& c) {
  Chunk<kChunkParts> out;
  for (int q = 0; q < kChunkParts; ++q) {
    out[q] = wasm_i8x16_swizzle(c[kChunkParts - 1 - q], k.reverse);
  }
  return out;
}

// Bit i for each byte i that is not 0, of bytes below 128 (a signed compare is one
// instruction, where "not equal" takes three).
template <int kChunkParts>
std::uint64_t nonZeroBits(const Chunk<kChunkParts>& c) {
  std::uint64_t bits = 0;
  for (int q = 0; q < kChunkParts; ++q) {
    bits |= std::uint64_t{wasm_i8x16_bitmask(wasm_i8x16_gt(c[q], wasm_i8x16_splat(0)))} << (16 * q);
  }
  return bits;
}

template <int kChunkWidth>
std::uint64_t prefixXor(std::uint64_t bits) {
  for (int shift = 1; shift < kChunkWidth; shift *= 2) {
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
  wasm_v128_store(to, wasm_v128_bitselect(wasm_u16x8_extend_low_u8x16(value), wasm_v128_load(to),
                                          wasm_i16x8_extend_low_i8x16(inRun)));
  wasm_v128_store(to + 8,
                  wasm_v128_bitselect(wasm_u16x8_extend_high_u8x16(value), wasm_v128_load(to + 8),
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
  std::uint8_t* ownValues = kColumn ? lines.columnValuesOf(run.across) : nullptr;
  std::int16_t* ownCells = cells + static_cast<std::ptrdiff_t>(run.across) * kCells;

  const std::uint64_t behindRun = own[run.first - kStep];
  RunChain chain{run.behindLate < 0 ? behindRun : late[run.behindLate & 1].live};
  // The chunk of kChunkParts vectors from the run's cell `done` on; the first (kFirst) takes the
  // late cells in, and is kept out of the loop so that the loop holds none of their values.
  auto sweepChunk = [&]<int kChunkParts, bool kFirst>(int done) {
    constexpr int kChunkWidth = 16 * kChunkParts;
    const int count = std::min(kChunkWidth, run.length - done);
    const int start = run.first + kStep * done;
    // Byte i of the chunk is the cell at coordinate a + i; in run order that is the same for
    // a run that counts up, and reversed for one that counts down.
    const int a = kStep > 0 ? start : start - (kChunkWidth - 1);
    Chunk<kChunkParts> key;
    for (int q = 0; q < kChunkParts; ++q) {
      const int i = a + 16 * q;
      const v128_t diagonals = wasm_i8x16_add(
          wasm_i8x16_add(wasm_v128_load(before + i - 1), wasm_v128_load(before + i + 1)),
          wasm_i8x16_add(wasm_v128_load(after + i - 1), wasm_v128_load(after + i + 1)));
      const v128_t sides = wasm_i8x16_add(
          wasm_i8x16_add(wasm_v128_load(before + i), wasm_v128_load(after + i)),
          wasm_i8x16_add(wasm_v128_load(own + i + kStep), wasm_v128_load(oddKeys + (i & 1))));
      // No byte's sum leaves it (the largest key is 39), so a shift of the 16-bit lanes
      // multiplies each byte by 4, in one instruction where a byte shift takes three.
      key[q] = wasm_i8x16_add(wasm_i16x8_shl(diagonals, 2), sides);
    }
    if constexpr (kStep < 0) {
      key = reversed<kChunkParts>(k, key);
    }
    if constexpr (kFirst) {
      // The late cells change only the keys of the run's first two cells, and are added
      // whatever they change: a branch on the change would wait for the run before. The two
      // keys' changes are one 16-bit lane, and no key leaves its byte.
      const int lateKeys = late[0].change * run.lateKeys[0] + late[1].change * run.lateKeys[1];
      key[0] = wasm_i16x8_add(key[0], wasm_i16x8_replace_lane(wasm_i16x8_splat(0), 0,
                                                              static_cast<std::int16_t>(lateKeys)));
    }
    Chunk<kChunkParts> both;
    Chunk<kChunkParts> dead;
    Chunk<kChunkParts> live;
    for (int q = 0; q < kChunkParts; ++q) {
      both[q] = valuesOf(k, key[q]);
      dead[q] = wasm_v128_and(both[q], k.lowHalves);
      live[q] = wasm_v128_and(wasm_u16x8_shr(both[q], 4), k.lowHalves);
    }
    const std::uint64_t set = nonZeroBits<kChunkParts>(dead);
    const std::uint64_t flip = set ^ nonZeroBits<kChunkParts>(live);
    const std::uint64_t behind = chain.behind;
    const std::uint64_t alive = chainLiveness(prefixXor<kChunkWidth>(set), flip, behind);
    const std::uint64_t behindLive = (alive << 1) | behind;
    Chunk<kChunkParts> values;
    for (int q = 0; q < kChunkParts; ++q) {
      values[q] = wasm_v128_bitselect(live[q], dead[q], bytesOfBits(k, behindLive, q));
    }
    chain.take(alive, count, kFirst);

    if constexpr (kStep < 0) {
      values = reversed<kChunkParts>(k, values);
    }
    // A whole chunk is stored as it is; one at a run's end keeps the bytes outside the run.
    auto store = [&](auto whole) {
      const std::uint8_t* inRun =
          kInRun.data() + (kStep > 0 ? kWidth - count : 2 * kWidth - kChunkWidth + count);
      for (int q = 0; q < kChunkParts; ++q) {
        const int i = a + 16 * q;
        const v128_t liveness = wasm_u8x16_min(values[q], k.one);
        if constexpr (decltype(whole)::value) {
          if constexpr (kColumn) {
            wasm_v128_store(ownValues + i, values[q]);
          } else {
            wasm_v128_store(ownCells + i, wasm_u16x8_extend_low_u8x16(values[q]));
            wasm_v128_store(ownCells + i + 8, wasm_u16x8_extend_high_u8x16(values[q]));
          }
          wasm_v128_store(own + i, liveness);
        } else {
          const v128_t mask = wasm_v128_load(inRun + 16 * q);
          if constexpr (kColumn) {
            storeBytes(ownValues + i, values[q], mask);
          } else {
            storeCells(ownCells + i, values[q], mask);
          }
          storeBytes(own + i, liveness, mask);
        }
      }
    };
    if (count == kChunkWidth) {
      store(std::true_type{});
    } else {
      store(std::false_type{});
    }
  };
  if (run.length <= 16) {
    sweepChunk.template operator()<1, true>(0);
  } else {
    sweepChunk.template operator()<kParts, true>(0);
    int done = kWidth;
    for (; run.length - done > 16; done += kWidth) {
      sweepChunk.template operator()<kParts, false>(done);
    }
    if (done < run.length) {
      sweepChunk.template operator()<1, false>(done);
    }
  }
  finishRun<kColumn, kStep>(at, run, chain, late);
}

// An eight-by-eight block of bytes transposed: eight words of eight bytes in (word i from
// words[i]), byte i of word j out as byte j of word i, two words a vector (words 0 and 1 in
// the first).
std::array<v128_t, 4> transposed(const std::array<const std::uint8_t*, 8>& words) {
  auto pair = [&words](int i) {
    return wasm_v128_load64_lane(words[i + 1], wasm_v128_load64_zero(words[i]), 1);
  };
  // Bytes interleaved twice, then fours: words 0 and 2 (and 1 and 3) side by side, then the
  // four words' bytes j together, then the two halves' rows.
  const v128_t w01 = pair(0);
  const v128_t w23 = pair(2);
  const v128_t w45 = pair(4);
  const v128_t w67 = pair(6);
  auto bytes = [](v128_t a, v128_t b, auto high) {
    constexpr int kH = decltype(high)::value * 8;
    return wasm_i8x16_shuffle(a, b, kH, kH + 16, kH + 1, kH + 17, kH + 2, kH + 18, kH + 3, kH + 19,
                              kH + 4, kH + 20, kH + 5, kH + 21, kH + 6, kH + 22, kH + 7, kH + 23);
  };
  using Low = std::integral_constant<int, 0>;
  using High = std::integral_constant<int, 1>;
  // Words 0 and 1 (in w01) against 2 and 3: bytes of words 0, 2 and of words 1, 3.
  const v128_t a02 = bytes(w01, w23, Low{});
  const v128_t a13 = bytes(w01, w23, High{});
  const v128_t a46 = bytes(w45, w67, Low{});
  const v128_t a57 = bytes(w45, w67, High{});
  // Byte j of words 0, 1, 2, 3 side by side, then of 4, 5, 6, 7.
  const v128_t b0123lo = bytes(a02, a13, Low{});
  const v128_t b0123hi = bytes(a02, a13, High{});
  const v128_t b4567lo = bytes(a46, a57, Low{});
  const v128_t b4567hi = bytes(a46, a57, High{});
  return {wasm_i32x4_shuffle(b0123lo, b4567lo, 0, 4, 1, 5),
          wasm_i32x4_shuffle(b0123lo, b4567lo, 2, 6, 3, 7),
          wasm_i32x4_shuffle(b0123hi, b4567hi, 0, 4, 1, 5),
          wasm_i32x4_shuffle(b0123hi, b4567hi, 2, 6, 3, 7)};
}

// Each block with column cells: its eight columns' values transposed into eight rows of eight
// cells, one vector each, stored where the column cells are.
void storeColumnCells(std::int16_t* cells, LiveLines& lines) {
  for (int b = 0; b < kColumnCells.count; ++b) {
    const ColumnBlock& block = kColumnCells.blocks[b];
    std::array<const std::uint8_t*, 8> columns;
    for (int i = 0; i < 8; ++i) {
      columns[i] = lines.columnValuesOf(8 * block.bx + i) + 8 * block.by;
    }
    const std::array<v128_t, 4> rows = transposed(columns);
    // All eight rows, which the compiler unrolls, keeping the rows in registers: a row past the
    // grid has no column cells.
    for (int j = 0; j < 8; ++j) {
      const auto inRow = static_cast<std::size_t>((block.cells >> (8 * j)) & 0xFF);
      if (inRow == 0) {
        continue;
      }
      const v128_t row = j % 2 == 0 ? wasm_u16x8_extend_low_u8x16(rows[j / 2])
                                    : wasm_u16x8_extend_high_u8x16(rows[j / 2]);
      std::int16_t* to = cells + (8 * block.by + j) * kCells + 8 * block.bx;
      if (inRow == 0xFF) {
        wasm_v128_store(to, row);
        continue;
      }
      const v128_t mask = wasm_i16x8_extend_low_i8x16(wasm_v128_load64_zero(&kByteMasks[inRow]));
      wasm_v128_store(to, wasm_v128_bitselect(row, wasm_v128_load(to), mask));
    }
  }
}

// The rows: a cell is live where it is above 0, tested eight cells at a time and narrowed to
// bytes (the last six with the two before them, as a load of eight from cell 96 would
// leave the grid on its last row).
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
    // The last six from the eight cells that end the row, stored over two already stored; the
    // line's bytes past its end keep the zeros they were cleared to.
    const v128_t last = wasm_i16x8_gt(wasm_v128_load(row + kCells - 8), zero);
    wasm_v128_store64_lane(line + kCells - 8,
                           wasm_v128_and(wasm_i8x16_narrow_i16x8(last, last), one), 0);
  }
}

// Sixteen vectors interleaved by bytes in pairs (i with i + 8).
void interleaveBytes(std::array<v128_t, 16>& v) {
  std::array<v128_t, 16> out;
  for (int i = 0; i < 8; ++i) {
    const v128_t a = v[i];
    const v128_t b = v[i + 8];
    out[2 * i] = wasm_i8x16_shuffle(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    out[2 * i + 1] =
        wasm_i8x16_shuffle(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  }
  v = out;
}

// The columns: the rows transposed sixteen by sixteen bytes. Each round of interleaving takes
// one bit of the row's index into the byte's place in the vector: after four, byte i of
// vector x is byte x of row i.
void fillColumns(LiveLines& lines) {
  constexpr int kBlocks = (kCells + 15) / 16;
  for (int by = 0; by < kBlocks; ++by) {
    for (int bx = 0; bx < kBlocks; ++bx) {
      std::array<v128_t, 16> v;
      for (int i = 0; i < 16; ++i) {
        const int y = 16 * by + i;
        v[i] = y < kLineCount ? wasm_v128_load(lines.row(y) + 16 * bx) : wasm_i8x16_splat(0);
      }
      for (int round = 0; round < 4; ++round) {
        interleaveBytes(v);
      }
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
  const Constants k = constantsOf(tables);
  LateCells late = noLateCells(lines);
  sweepEachRun(runs, count, [&]<bool kColumn, int kStep>(const Run& run) {
    sweepRunWasm<kColumn, kStep>(cells, lines, k, run, late);
  });
  storeColumnCells(cells, lines);
}

}  // namespace ruitvlk::line_runs
