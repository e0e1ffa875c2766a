// The program's grid drawing against the plain box-by-box fill: the same screens for random
// grids and for grids that a sweep moves on, and the same screen when a break stops a drawing
// at any box, over a screen that already shows another grid, whichever painter the drawing
// takes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/ring_sweep.h"
#include "program/grid_on_screen.h"
#include "runs/headless_console.h"
#include "tests/reference/reference_drawing.h"

namespace ruitvlk {
namespace {

// A console over the headless backend with the first build's break policy and the grid window.
class GridScreens : public ::testing::Test {
 protected:
  GridScreens() {
    console_->setGraphicsMode();
    layout_ = setGridWindow(*console_);
    reference_.setWindow(kGridWindowLeft, kGridWindowTop, kGridWindowRight, kGridWindowBottom);
  }

  // Cells of every colour number and, now and then, any value: only the low four bits show.
  CellGrid randomGrid() {
    std::uniform_int_distribution<int> colour(0, 15);
    std::uniform_int_distribution<int> anyValue(0, 32767);
    std::bernoulli_distribution odd(0.03);
    CellGrid grid;
    for (std::int16_t& cell : grid.cells) {
      cell = static_cast<std::int16_t>(odd(randomNumbers_) ? anyValue(randomNumbers_)
                                                           : colour(randomNumbers_));
    }
    return grid;
  }

  Framebuffer& fastScreen() { return console_->screen().framebuffer(); }

  ::testing::AssertionResult sameScreens() {
    const Framebuffer& fast = fastScreen();
    const Framebuffer& expected = reference_.framebuffer();
    for (int row = 0; row < kScreenHeight; ++row) {
      for (int column = 0; column < kScreenWidth; ++column) {
        if (fast.at(column, row) != expected.at(column, row)) {
          return ::testing::AssertionFailure()
                 << "pixel (" << column << ", " << row << ") is " << int(fast.at(column, row))
                 << ", the reference has " << int(expected.at(column, row));
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  HeadlessConsole headless_;
  Console* console_ = &headless_.console();
  BreakRequest& breakRequest_ = headless_.breakRequest();
  GridLayout layout_;
  Screen reference_;
  std::mt19937 randomNumbers_{99};
};

TEST_F(GridScreens, TheGridWindowsBoxesShareTheirEdges) {
  EXPECT_TRUE(layout_.sharesEdges());
}

TEST_F(GridScreens, SameScreensAsTheReferenceForRandomGrids) {
  GridOnScreen shown(console_->screen(), layout_);
  for (int i = 0; i < 20; ++i) {
    const CellGrid grid = randomGrid();
    shown.draw(*console_, grid, [](int, auto&&) {});
    reference::referenceDrawGrid(reference_, grid, [](int) {});
    ASSERT_TRUE(sameScreens()) << "grid " << i;
  }
}

// A break at box i leaves boxes 0 .. i - 1 of the new grid over the previous pass's grid,
// and "*Break*" at the text cursor.
TEST_F(GridScreens, ABreakAtAnyBoxLeavesTheBoxesDrawnSoFar) {
  const CellGrid previous = randomGrid();
  const CellGrid next = randomGrid();
  struct Stop {};
  // The first box, the centre block's last, the first box of ring 49 and of its column run, a
  // box of a left column run, the middle, the last box.
  for (const int breakAt : {0, 1, 3, 4, 5, 13, 5001, 7777, kInnerCellCount - 1}) {
    console_->clearScreen();
    reference_.clear();
    GridOnScreen shown(console_->screen(), layout_);
    shown.draw(*console_, previous, [](int, auto&&) {});
    reference::referenceDrawGrid(reference_, previous, [](int) {});

    int box = 0;
    const Console::StepCheck check = console_->stepCheck();
    EXPECT_THROW(shown.draw(*console_, next,
                            [&](int place, auto&& restore) {
                              EXPECT_EQ(place, box);
                              if (box++ == breakAt) {
                                breakRequest_.set();
                              }
                              check(restore);
                            }),
                 ProgramEnd);
    EXPECT_THROW(reference::referenceDrawGrid(reference_, next,
                                              [&](int i) {
                                                if (i == breakAt) {
                                                  throw Stop{};
                                                }
                                              }),
                 Stop);
    reference_.writeText("*Break*", false);
    EXPECT_TRUE(sameScreens()) << "break at box " << breakAt;
  }
}

// A grid that a few sweeps of a random rule move on from a random start, so that from one to
// the next some boxes change and others do not.
std::vector<CellGrid> sweptGrids(std::mt19937& random, int count) {
  Automaton state;
  state.geval = kGevals[std::uniform_int_distribution<int>(0, 7)(random)];
  for (int k = 0; k < kStateCount; ++k) {
    state.table[k] = std::bernoulli_distribution(0.3)(random) ? stateColour[k] : 0.0f;
  }
  std::bernoulli_distribution live(0.3);
  for (std::int16_t& cell : state.grid.cells) {
    cell = live(random) ? 3 : 0;
  }
  std::vector<CellGrid> grids;
  for (int i = 0; i < count; ++i) {
    sweepGrid(state);
    grids.push_back(state.grid);
  }
  return grids;
}

TEST_F(GridScreens, PaintingOnlyChangedBoxesLeavesTheReferencesScreens) {
  GridOnScreen shown(console_->screen(), layout_);
  for (int run = 0; run < 12; ++run) {
    // Sometimes the screen is cleared between runs, as at a reseed; sometimes a random grid
    // of any colours comes in between.
    if (run % 3 == 0) {
      console_->clearScreen();
      reference_.clear();
    }
    std::vector<CellGrid> grids = sweptGrids(randomNumbers_, 12);
    grids.insert(grids.begin() + 6, randomGrid());
    for (std::size_t i = 0; i < grids.size(); ++i) {
      shown.draw(*console_, grids[i], [](int, auto&&) {});
      reference::referenceDrawGrid(reference_, grids[i], [](int) {});
      ASSERT_TRUE(sameScreens()) << "run " << run << ", grid " << i;
    }
  }
}

// A first-build break at the first check at or after box `at`, through the console's own
// step check: "*Break*" is written at the text cursor. Returns the box where it was acted on,
// or kInnerCellCount when no check came at or after `at`.
template <class Draw>
int breakAtBox(Console& console, BreakRequest& request, int at, Draw draw) {
  int actedAt = kInnerCellCount;
  const Console::StepCheck check = console.stepCheck();
  try {
    draw([&](int box, auto&& restore) {
      if (box >= at) {
        request.set();
        actedAt = box;
      }
      check(restore);
    });
  } catch (const ProgramEnd&) {
    return actedAt;
  }
  return kInnerCellCount;
}

// The same through a check with due(), as the program's is: the drawing calls it only where
// due() holds. The request comes as the drawing asks for the `at`-th time (from 0) whether
// the check is due, or just after that answer (as one from another thread may); the call
// records its box and acts on the request.
struct DueAtQuery {
  Console::StepCheck check;
  BreakRequest* request;
  int at;
  bool afterAnswer;
  int* queries;
  int* actedAt;

  bool due() const {
    const bool comes = (*queries)++ == at;
    if (comes && !afterAnswer) {
      request->set();
    }
    const bool pending = request->pending();
    if (comes && afterAnswer) {
      request->set();
    }
    return pending;
  }
  template <class Restore>
  void operator()(int box, Restore&& restore) const {
    *actedAt = box;
    check(restore);
  }
};

TEST_F(GridScreens, ABreakWhilePaintingOnlyChangedBoxesLeavesTheReferencesScreen) {
  // A sweep (of a random rule: busy, settling or at rest), then the same grid once more but
  // for most cells (drawn in full whenever any are changed), for some (a band of changes drawn
  // line by line after all the checks), or for a few (the changed boxes alone).
  struct Kind {
    const char* name;
    int changedCells;  // below 0: the grid the sweep makes
    // The request comes at a query of due() below this; a drawing that asks fewer times (one
    // in full asks once) runs to its end, and one asked last runs to its end with the request
    // pending when it comes after the answer.
    int dueQueries;
  };
  for (const Kind kind : {Kind{"swept", -1, 1}, Kind{"most", 30000, 1}, Kind{"some", 4500, 1000},
                          Kind{"resting", 3, 1}}) {
    for (int trial = 0; trial < 24; ++trial) {
      std::vector<CellGrid> grids = sweptGrids(randomNumbers_, 3);
      if (kind.changedCells >= 0) {
        grids[2] = grids[1];
        for (int i = 0; i < kind.changedCells * (trial % 4) / 3; ++i) {
          grids[2].at(std::uniform_int_distribution<int>(1, 100)(randomNumbers_),
                      std::uniform_int_distribution<int>(1, 100)(randomNumbers_)) =
              static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 15)(randomNumbers_));
        }
      }
      console_->clearScreen();
      reference_.clear();
      GridOnScreen shown(console_->screen(), layout_);
      // After a first drawing in full the next ones are drawn in full without looking for
      // changes: drawing grids[1] that often again leaves grids[2] to the search either way.
      for (int i = 0; i <= GridOnScreen::kLookEvery; ++i) {
        const CellGrid& grid = grids[i == 0 ? 0 : 1];
        shown.draw(*console_, grid, [](int, auto&&) {});
        reference::referenceDrawGrid(reference_, grid, [](int) {});
      }
      // Odd trials break through a check with due(), even ones through one without; every
      // third of the odd ones has its request come just after the answer it is asked for.
      const bool withDue = trial % 2 == 1;
      const bool afterAnswer = withDue && trial % 3 == 0;
      const int at = std::uniform_int_distribution<int>(
          0, (withDue ? kind.dueQueries : kInnerCellCount) - 1)(randomNumbers_);
      int actedAt = kInnerCellCount;
      if (withDue) {
        int queries = 0;
        try {
          shown.draw(*console_, grids[2],
                     DueAtQuery{console_->stepCheck(), &breakRequest_, at, afterAnswer, &queries,
                                &actedAt});
          actedAt = kInnerCellCount;
        } catch (const ProgramEnd&) {
        }
        // A request that came after the drawing's last look stays for the next check point.
        ASSERT_EQ(breakRequest_.pending(), actedAt == kInnerCellCount && queries > at)
            << kind.name << ", due at query " << at;
        breakRequest_.clear();
      } else {
        actedAt = breakAtBox(*console_, breakRequest_, at,
                             [&](auto check) { shown.draw(*console_, grids[2], check); });
        ASSERT_GE(actedAt, at);
      }
      struct Stop {};
      try {
        reference::referenceDrawGrid(reference_, grids[2], [&](int box) {
          if (box == actedAt) {
            throw Stop{};
          }
        });
      } catch (const Stop&) {
        reference_.writeText("*Break*", false);
      }
      ASSERT_TRUE(sameScreens()) << kind.name << (withDue ? ", due at query " : ", break for box ")
                                 << at << " acted on at " << actedAt;
    }
  }
}

// The console's own check, each repaint that it asks for counted: the second build never acts
// on a step, so it must never ask for one.
struct CountingRestores {
  Console::StepCheck check;
  int* restores;

  bool due() const { return check.due(); }
  template <class Restore>
  void operator()(int box, Restore&& restore) const {
    check(box, [&] {
      ++*restores;
      restore();
    });
  }
};

// A break pending all through the drawing in the second build, which does not stop at boxes:
// the drawing runs to its end, on the changed-boxes path and on the line-by-line one, leaves the
// plain drawing's screen, repaints nothing on the way, and leaves the request to the next
// panel text or key take.
TEST_F(GridScreens, ABreakPendingInTheSecondBuildLeavesTheDrawingWhole) {
  HeadlessConsole secondBuild({2});
  Console& second = secondBuild.console();
  BreakRequest& secondBreak = secondBuild.breakRequest();
  second.setGraphicsMode();
  const GridLayout layout = setGridWindow(second);
  for (const int changedCells : {40, kInnerCellCount}) {
    std::vector<CellGrid> grids = sweptGrids(randomNumbers_, 2);
    if (changedCells < kInnerCellCount) {
      grids[1] = grids[0];
      for (int i = 0; i < changedCells; ++i) {
        grids[1].at(std::uniform_int_distribution<int>(1, 100)(randomNumbers_),
                    std::uniform_int_distribution<int>(1, 100)(randomNumbers_)) =
            static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 15)(randomNumbers_));
      }
    } else {
      grids[1] = randomGrid();
    }
    second.clearScreen();
    reference_.clear();
    GridOnScreen shown(second.screen(), layout);
    // Drawn often enough that the next drawing looks for its changes.
    for (int i = 0; i <= GridOnScreen::kLookEvery; ++i) {
      shown.draw(second, grids[0], [](int, auto&&) {});
    }
    reference::referenceDrawGrid(reference_, grids[0], [](int) {});

    secondBreak.set();
    int restores = 0;
    shown.draw(second, grids[1], CountingRestores{second.stepCheck(), &restores});
    reference::referenceDrawGrid(reference_, grids[1], [](int) {});
    const Framebuffer& drawn = second.screen().framebuffer();
    EXPECT_TRUE(drawn.pixels == reference_.framebuffer().pixels) << changedCells << " changes";
    EXPECT_EQ(restores, 0) << changedCells << " changes";
    EXPECT_TRUE(secondBreak.pending());
    secondBreak.clear();
  }
}

TEST_F(GridScreens, AWindowWhoseBoxesDoNotShareEdgesIsRefused) {
  // Boxes of about 9 by 7 pixels, many of them partly or wholly off the screen.
  ASSERT_TRUE(console_->setWindow(20, 80, 90, 10));
  const GridLayout other(console_->screen().gridWindow());
  EXPECT_FALSE(other.sharesEdges());
  EXPECT_THROW(GridOnScreen(console_->screen(), other), std::invalid_argument);
}

}  // namespace
}  // namespace ruitvlk
