// The grid drawing as the program paints it. Once a whole grid has been drawn, every pixel
// shows the colour of the last box in ring order that covers it, so the screen depends on the
// cells' colours alone. There is one painter for each way a drawing goes:
//  - few boxes changed: for each box whose colour changed, the pixels that the box keeps
//    (box_parts.h);
//  - many changed (or nothing is known of the screen): the whole grid area line by line from
//    the cells' colours (grid_scanlines.h), after every box's check;
//  - a first-build break part-way: the boxes before the break filled one by one through the
//    window, as the plain drawing would have left them.
// Which of the first two a drawing takes is decided in draw() alone.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "console/box_painter.h"
#include "console/console.h"
#include "engine/automaton_state.h"
#include "engine/ring_order.h"
#include "engine/ring_places.h"
#include "engine/step_check.h"
#include "program/box_parts.h"
#include "program/grid_drawing.h"
#include "program/grid_scanlines.h"

namespace ruitvlk {

// Up to 128 bits, one per cell of a ring run in the run's order.
struct RunMask {
  std::array<std::uint64_t, 2> words{};
};

// The colours that the grid area shows, box by box, and the drawing that keeps them. It holds
// for a screen with the layout's window on which only its own drawings paint the grid area:
// a break that stops a drawing part-way leaves the next one to paint every box, and a clear
// of the screen leaves every box showing colour 0.
class GridOnScreen {
 public:
  // Until the screen is cleared or a grid drawn in full, nothing is known of what it shows.
  // The layout must be one whose boxes share edges, as the grid window's do (the painters
  // rely on it); any other is refused with std::invalid_argument.
  GridOnScreen(const Screen& screen, const GridLayout& layout);

  // From this many changed boxes on, painting the whole area line by line (about 15 us) costs
  // less than painting their parts (about 7 ns a box). Then the checks of every box, in a
  // loop that does nothing else, cost less than finding the changed ones in ring order.
  static constexpr int kManyChanges = 3000;
  static constexpr int kLookEvery = 8;

  // Leaves the screen as the plain drawing does: every inner cell's box filled through the
  // window in ring order. beforeBox(box, restore), the break check, runs before
  // each box painted and before each stretch of boxes left as they are, with the place of
  // the first box not yet passed: one check serves the stretch and the box painted after it.
  // A check with due() runs only where that holds (engine/step_check.h).
  // It may end the program by throwing, and calls restore() first when it does: that paints
  // the boxes before `box` as the plain drawing would have, so that the screen is the one that
  // it leaves when it stops at that box.
  template <class BeforeBox>
  void draw(Console& console, const CellGrid& grid, BeforeBox beforeBox) {
    if (console.screen().clearCount() != clears_) {
      clears_ = console.screen().clearCount();
      colours_.fill(0);
      known_ = true;
      fullToGo_ = 0;
    }
    // After a drawing of many changes the next ones will have as many: they are drawn in full
    // without looking for them, all but every kLookEvery-th.
    if (fullToGo_ > 0) {
      --fullToGo_;
      drawAll(console, grid, beforeBox);
      return;
    }
    const int changes = known_ ? findChanges(grid) : kInnerCellCount;
    if (changes == 0) {
      beforeBox(0, [] {});
      return;
    }
    if (changes >= kManyChanges) {
      fullToGo_ = kLookEvery - 1;
      drawAll(console, grid, beforeBox);
      return;
    }
    known_ = false;
    drawChanges(console, grid, beforeBox);
    takeCellColours(grid, colours_);
    known_ = true;
  }

 private:
  // Where the part of a box that stays showing lies, packed in four bytes so that the table,
  // read box by box while the framebuffer is written, takes little room in the caches.
  struct ShowingPart {
    std::uint32_t topLeft : 19;  // framebuffer offset
    std::uint32_t width : 4;
    std::uint32_t rows : 4;
    std::uint32_t coveredCorner : 1;  // a corner inside the part shows a later diagonal box
  };
  static_assert(kScreenWidth * kScreenHeight <= 1 << 19);

  // Every box has its check, all before the painting: a break at a box repaints the boxes
  // before it as the plain drawing would have. Nothing between those checks can bring a
  // request but a signal handler or another thread, so one look at due() answers for all of
  // them: a request that comes while they would run is taken as one that came just after
  // them, at the next check point. Only where one is pending are the boxes' checks gone
  // through one by one.
  template <class BeforeBox>
  void drawAll(Console& console, const CellGrid& grid, BeforeBox& beforeBox) {
    known_ = false;
    if (checkDue(beforeBox)) [[unlikely]] {
      for (int place = 0; place < kInnerCellCount; ++place) {
        if (checkDue(beforeBox)) {
          beforeBox(place, [&] { restoreBefore(console, grid, place); });
        }
      }
    }
    takeCellColours(grid, colours_);
    lines_.paint(console.screen().framebuffer().pixels.data(), colours_);
    known_ = true;
  }

  // The boxes before `before` filled one by one through the window, as the plain drawing
  // fills them.
  static void restoreBefore(Console& console, const CellGrid& grid, int before) {
    for (int place = 0; place < before; ++place) {
      fillCellBox(console, grid, kRingPlaces.cellAt[place]);
    }
  }

  // The changed boxes in ring order, each painted after its check.
  template <class BeforeBox>
  void drawChanges(Console& console, const CellGrid& grid, BeforeBox& beforeBox) {
    std::uint8_t* pixels = console.screen().framebuffer().pixels.data();
    int from = 0;  // the first box not yet passed
    auto check = [&] {
      if (checkDue(beforeBox)) {
        beforeBox(from, [&, before = from] { restoreBefore(console, grid, before); });
      }
    };
    int runStart = 0;
    for (int r = kInnermostRing; r >= kOutermostInnerRing; --r) {
      for (const RingRun& run : ringRuns(r)) {
        const RunMask mask = run.dx != 0 ? rowRunChanges(run) : columnRunChanges(run);
        for (int w = 0; w < 2; ++w) {
          for (std::uint64_t bits = mask.words[w]; bits != 0; bits &= bits - 1) {
            const int box = runStart + 64 * w + std::countr_zero(bits);
            check();
            paintShowingPart(pixels, grid, box);
            from = box + 1;
          }
        }
        runStart += run.length;
      }
    }
    if (from < kInnerCellCount) {
      check();
    }
  }

  // Paints the pixels that the box at `place` keeps in its cell's colour, and the corners that
  // a later diagonal box covers in that box's colour.
  void paintShowingPart(std::uint8_t* pixels, const CellGrid& grid, int place) {
    const ShowingPart part = showing_[place];
    const std::int16_t colour = grid.cells[kRingPlaces.cellAt[place]];
    std::uint8_t* topLeft = pixels + part.topLeft;
    paintPartOfBox(topLeft, part.width, part.rows, colourBytes(colour));
    if (part.coveredCorner != 0) [[unlikely]] {
      paintCoveredCorners(topLeft, grid, place);
    }
  }
  void paintCoveredCorners(std::uint8_t* topLeft, const CellGrid& grid, int place) const;

  // Sets changed_ to 1 where an inner cell's colour is not the one shown; returns how many.
  int findChanges(const CellGrid& grid);
  // The changed cells of a run, in the run's order.
  RunMask rowRunChanges(const RingRun& run) const;
  RunMask columnRunChanges(const RingRun& run) const;

  GridLayout layout_;
  GridScanlines lines_;
  std::array<ShowingPart, kInnerCellCount> showing_{};  // by place
  // The colour shown by each cell's box; what the lines are painted from.
  CellColours colours_{};
  // Room after the last cell for the eight-byte reads of the last row run.
  std::array<std::uint8_t, kGridSize * kGridSize + 8> changed_{};
  std::uint64_t clears_;
  bool known_ = false;
  int fullToGo_ = 0;
};

}  // namespace ruitvlk
