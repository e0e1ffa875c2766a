// What the work of a generation costs at the least on this machine, to measure the program
// against: the chain of 10,000 one-bit steps that a sweep cannot avoid (each cell's liveness
// follows from the one written before it), and the stores of the pixels that a drawing must
// change, beside a fill of the whole grid area.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "engine/ring_sweep.h"
#include "program/grid_window.h"
#include "tests/reference/reference_drawing.h"

namespace ruitvlk::bench {
namespace {

// live = set[key] ^ (flip[key] & live), once per inner cell, as the sweep's loops step from
// cell to cell: the keys and both tables are read off the chain, the and and the xor are on it.
void chainFloor(benchmark::State& st) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> key(0, 39);
  std::uniform_int_distribution<int> bit(0, 1);
  std::vector<std::uint8_t> keys(kInnerCellCount);
  for (std::uint8_t& k : keys) {
    k = static_cast<std::uint8_t>(key(random));
  }
  std::uint8_t set[40];
  std::uint8_t flip[40];
  for (int k = 0; k < 40; ++k) {
    set[k] = static_cast<std::uint8_t>(bit(random));
    flip[k] = static_cast<std::uint8_t>(bit(random));
  }
  benchmark::DoNotOptimize(set);
  benchmark::DoNotOptimize(flip);
  unsigned live = 0;
  for (auto _ : st) {
    for (const std::uint8_t k : keys) {
      live = set[k] ^ (flip[k] & live);
    }
    benchmark::DoNotOptimize(live);
  }
}

// A stretch of one pixel row that takes one colour.
struct ColourStretch {
  int offset;
  int length;
  std::uint8_t colour;
};

// The pixels of the screen that differ between a whole drawing of one grid and of the next,
// as stretches of one colour along the rows.
std::vector<ColourStretch> changedPixels(const CellGrid& before, const CellGrid& after) {
  Screen screen;
  screen.setWindow(kGridWindowLeft, kGridWindowTop, kGridWindowRight, kGridWindowBottom);
  reference::referenceDrawGrid(screen, before, [](int) {});
  const Framebuffer old = screen.framebuffer();
  reference::referenceDrawGrid(screen, after, [](int) {});
  const Framebuffer& now = screen.framebuffer();
  std::vector<ColourStretch> spans;
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kScreenWidth; ++column) {
      if (now.at(column, row) == old.at(column, row)) {
        continue;
      }
      const std::uint8_t colour = now.at(column, row);
      const bool extends = !spans.empty() && spans.back().colour == colour &&
                           spans.back().offset + spans.back().length == row * kScreenWidth + column;
      if (extends) {
        ++spans.back().length;
      } else {
        spans.push_back({row * kScreenWidth + column, 1, colour});
      }
    }
  }
  return spans;
}

// One stretch with as few stores as cover it: overlapping 8-, 4- or 1-byte stores.
void paintSpan(std::uint8_t* pixels, const ColourStretch& span) {
  std::uint8_t* at = pixels + span.offset;
  const std::uint64_t colour = span.colour * 0x0101010101010101;
  if (span.length >= 8) {
    for (int i = 0; i + 8 <= span.length; i += 8) {
      std::memcpy(at + i, &colour, 8);
    }
    std::memcpy(at + span.length - 8, &colour, 8);
  } else if (span.length >= 4) {
    std::memcpy(at, &colour, 4);
    std::memcpy(at + span.length - 4, &colour, 4);
  } else {
    std::memset(at, span.colour, static_cast<std::size_t>(span.length));
  }
}

// The pixels that one generation of `geval` changes on the screen, and nothing else.
void changedPixelsFloor(benchmark::State& st, char geval) {
  Automaton state = realisticAutomaton(geval);
  const CellGrid before = state.grid;
  sweepGrid(state);
  const std::vector<ColourStretch> spans = changedPixels(before, state.grid);
  Framebuffer screen;
  int pixels = 0;
  for (const ColourStretch& span : spans) {
    pixels += span.length;
  }
  for (auto _ : st) {
    for (const ColourStretch& span : spans) {
      paintSpan(screen.pixels.data(), span);
    }
    benchmark::ClobberMemory();
  }
  st.counters["pixels"] = pixels;
  st.counters["spans"] = static_cast<double>(spans.size());
}

// Every pixel of the grid area (columns 133 to 612, rows 18 to 474), row by row.
void areaFill(benchmark::State& st) {
  constexpr int kLeft = 133;
  constexpr int kWidth = 480;
  constexpr int kTop = 18;
  constexpr int kRows = 457;
  Framebuffer screen;
  int colour = 0;
  for (auto _ : st) {
    colour = (colour + 1) & 0x0F;
    for (int row = kTop; row < kTop + kRows; ++row) {
      std::memset(screen.pixels.data() + row * kScreenWidth + kLeft, colour, kWidth);
    }
    benchmark::ClobberMemory();
  }
}

BENCHMARK(chainFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(areaFill)->Unit(benchmark::kMicrosecond);

// changedPixelsFloor/a (the default rule) and /e.
const bool kRegistered = [] {
  for (const char geval : {'a', 'e'}) {
    benchmark::RegisterBenchmark((std::string("changedPixelsFloor/") + geval).c_str(),
                                 changedPixelsFloor, geval)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace ruitvlk::bench
