// The fast sweep against the plain reference: the same grids for every geval letter, many
// table settings and many random grids, and the same cells updated when a check stops it.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "engine/ring_places.h"
#include "engine/ring_sweep.h"
#include "tests/reference/reference_sweep.h"

namespace ruitvlk {
namespace {

// Live cells in colours of the palette and, now and then, any positive value: only
// liveness counts, so a large value must count as one live neighbour like colour 1.
CellGrid randomGrid(std::mt19937& random) {
  std::uniform_real_distribution<double> fill(0.05, 0.95);
  const double density = fill(random);
  std::bernoulli_distribution live(density);
  std::uniform_int_distribution<int> colour(1, 15);
  std::uniform_int_distribution<int> anyPositive(1, 32767);
  std::bernoulli_distribution odd(0.02);
  CellGrid grid;
  for (std::int16_t& cell : grid.cells) {
    if (live(random)) {
      cell = static_cast<std::int16_t>(odd(random) ? anyPositive(random) : colour(random));
    }
  }
  return grid;
}

StateTable tableOf(unsigned onMask) {
  StateTable table{};
  for (int k = 0; k < kStateCount; ++k) {
    if ((onMask >> k) & 1) {
      table[k] = stateColour[k];
    }
  }
  return table;
}

std::vector<StateTable> tableSettings(std::mt19937& random) {
  std::vector<StateTable> tables{tableOf(0), tableOf(0x1FF), tableOf(0x44)};
  for (int k = 0; k < kStateCount; ++k) {
    tables.push_back(tableOf(1u << k));
  }
  std::uniform_int_distribution<unsigned> subset(0, 0x1FF);
  for (int i = 0; i < 12; ++i) {
    tables.push_back(tableOf(subset(random)));
  }
  return tables;
}

::testing::AssertionResult sameGrids(const CellGrid& fast, const CellGrid& reference) {
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      if (fast.at(x, y) != reference.at(x, y)) {
        return ::testing::AssertionFailure()
               << "cell (" << x << ", " << y << ") is " << fast.at(x, y) << ", the reference has "
               << reference.at(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The plain reference's sweep stopped before its cell at place `place`.
void referenceSweepUpTo(Automaton& reference, int place) {
  struct Stop {};
  int cells = 0;
  try {
    reference::referenceSweep(reference, [&] {
      if (cells++ == place) {
        throw Stop{};
      }
    });
  } catch (const Stop&) {
  }
}

// Both forms of the sweep: the one the program takes (by lines where this processor has the
// run kernel) and the one cell by cell that every other processor takes.
struct SweepTaken {
  template <class... Check>
  static void sweep(Automaton& state, Check... check) {
    sweepGrid(state, check...);
  }
};
struct SweepCellByCell {
  static void sweep(Automaton& state) { sweepGridCellByCell(state, NoCheck{}); }
  template <class Check>
  static void sweep(Automaton& state, Check check) {
    sweepGridCellByCell(state, check);
  }
};

template <class Form>
class SweepAgainstReference : public ::testing::Test {};
using SweepForms = ::testing::Types<SweepTaken, SweepCellByCell>;
TYPED_TEST_SUITE(SweepAgainstReference, SweepForms);

TYPED_TEST(SweepAgainstReference, SameGridsForEveryCaseManyTablesAndRandomGrids) {
  std::mt19937 random(20240611);
  const std::vector<StateTable> tables = tableSettings(random);
  for (char geval : kGevals) {
    for (const StateTable& table : tables) {
      for (int g = 0; g < 2; ++g) {
        Automaton fast;
        fast.geval = geval;
        fast.table = table;
        fast.grid = randomGrid(random);
        Automaton reference = fast;
        for (int sweep = 1; sweep <= 3; ++sweep) {
          TypeParam::sweep(fast);
          reference::referenceSweep(reference);
          ASSERT_TRUE(sameGrids(fast.grid, reference.grid))
              << "geval " << geval << ", sweep " << sweep << ", entries On "
              << ::testing::PrintToString(table);
        }
      }
    }
  }
}

TYPED_TEST(SweepAgainstReference, AStoppedSweepHasUpdatedTheSameCells) {
  struct Stop {};
  std::mt19937 random(7);
  Automaton seeded;
  seeded.geval = 'i';
  seeded.table = tableOf(0x1A5);
  seeded.grid = randomGrid(random);
  // The first cell, the first ring's last, the turn into run 2 of ring 49, the middle of a
  // column run, the middle of the sweep, the last cell.
  for (const int stopAt : {0, 1, 3, 4, 5, 12, 2000, 5000, kInnerCellCount - 1}) {
    Automaton fast = seeded;
    EXPECT_THROW(TypeParam::sweep(fast,
                                  [stopAt](int place) {
                                    if (place == stopAt) {
                                      throw Stop{};
                                    }
                                  }),
                 Stop);
    Automaton reference = seeded;
    int cells = 0;
    EXPECT_THROW(reference::referenceSweep(reference,
                                           [stopAt, &cells] {
                                             if (cells++ == stopAt) {
                                               throw Stop{};
                                             }
                                           }),
                 Stop);
    EXPECT_TRUE(sameGrids(fast.grid, reference.grid)) << "stopped before cell " << stopAt;
  }
}

// A check like the program's, with due(): due from the moment a request comes, here once the
// cell at place `after` has its new value, until `callsDue` calls have been made; a call
// records its place, and throws if told to.
struct RequestAfterCell {
  const CellGrid* grid;
  int cell;
  std::int16_t newValue;
  int callsDue;
  bool throws;
  std::vector<int>* places;

  bool due() const {
    return grid->cells[cell] == newValue && static_cast<int>(places->size()) < callsDue;
  }
  void operator()(int place) const {
    places->push_back(place);
    if (throws) {
      throw places->size();
    }
  }
};

TYPED_TEST(SweepAgainstReference,
           ACheckWithDueIsCalledAtEachPlaceWhileDueAndTheSweepGoesOnOrStops) {
  std::mt19937 random(11);
  Automaton seeded;
  seeded.geval = 'e';
  seeded.table = tableOf(0x0E6);
  seeded.grid = randomGrid(random);
  Automaton swept = seeded;
  TypeParam::sweep(swept);
  // Requests in the first ring, in row and column runs of middle rings, near the end.
  for (int after : {1, 5, 13, 2000, 2050, 5000, kInnerCellCount - 60}) {
    // The first cell from there on that the sweep changes, so that due() sees when it is done.
    while (swept.grid.cells[kRingPlaces.cellAt[after]] ==
           seeded.grid.cells[kRingPlaces.cellAt[after]]) {
      ++after;
    }
    const int cell = kRingPlaces.cellAt[after];
    // Long enough to go on across the end of a run.
    const int callsDue = 150;
    std::vector<int> places;
    Automaton fast = seeded;
    TypeParam::sweep(
        fast, RequestAfterCell{&fast.grid, cell, swept.grid.cells[cell], callsDue, false, &places});
    std::vector<int> expected;
    for (int place = after + 1; place < std::min(after + 1 + callsDue, kInnerCellCount); ++place) {
      expected.push_back(place);
    }
    EXPECT_EQ(places, expected) << "due after place " << after;
    EXPECT_TRUE(sameGrids(fast.grid, swept.grid)) << "due after place " << after;

    places.clear();
    fast = seeded;
    EXPECT_ANY_THROW(TypeParam::sweep(
        fast, RequestAfterCell{&fast.grid, cell, swept.grid.cells[cell], callsDue, true, &places}));
    Automaton reference = seeded;
    referenceSweepUpTo(reference, after + 1);
    EXPECT_TRUE(sameGrids(fast.grid, reference.grid)) << "stopped after place " << after;
  }
}

// Due from the moment the cell at one place has its new value: the cell starts at a value that
// the sweep never writes (any positive value counts as live, so the sweep is the same).
struct DueOnceWritten {
  const CellGrid* grid;
  int cell;
  bool due() const { return grid->cells[cell] != kUnwritten; }
  void operator()(int place) const { throw place; }
  static constexpr std::int16_t kUnwritten = 1000;
};

TYPED_TEST(SweepAgainstReference, ARequestAfterAnyCellIsTakenBeforeTheNextWithTheReferencesGrid) {
  std::mt19937 random(13);
  for (const char geval : {'a', 'i'}) {
    Automaton seeded;
    seeded.geval = geval;
    seeded.table = tableOf(0x0D3);
    seeded.grid = randomGrid(random);
    for (int after = 0; after < kInnerCellCount - 1; ++after) {
      Automaton fast = seeded;
      const int cell = kRingPlaces.cellAt[after];
      fast.grid.cells[cell] = DueOnceWritten::kUnwritten;
      Automaton reference = fast;
      int stoppedAt = -1;
      try {
        TypeParam::sweep(fast, DueOnceWritten{&fast.grid, cell});
      } catch (int place) {
        stoppedAt = place;
      }
      ASSERT_EQ(stoppedAt, after + 1) << "geval " << geval;
      referenceSweepUpTo(reference, after + 1);
      ASSERT_TRUE(sameGrids(fast.grid, reference.grid))
          << "geval " << geval << ", stopped after place " << after;
    }
  }
}

// A request that comes from outside and stays, as the program's does where a step may not end
// it: due from the check's second look on. The first call keeps the grid it sees.
struct RequestFromOutside {
  const CellGrid* grid;
  int* looks;
  std::vector<int>* places;
  CellGrid* firstSeen;

  bool due() const { return ++*looks >= 2; }
  void operator()(int place) const {
    if (places->empty()) {
      *firstSeen = *grid;
    }
    places->push_back(place);
  }
};

TYPED_TEST(SweepAgainstReference, ARequestThatStaysIsTakenAtEveryPlaceLeftWithTheReferencesGrid) {
  std::mt19937 random(17);
  for (const char geval : kGevals) {
    Automaton seeded;
    seeded.geval = geval;
    seeded.table = tableOf(0x1B5);
    seeded.grid = randomGrid(random);
    Automaton fast = seeded;
    int looks = 0;
    std::vector<int> places;
    CellGrid firstSeen;
    TypeParam::sweep(fast, RequestFromOutside{&fast.grid, &looks, &places, &firstSeen});
    ASSERT_FALSE(places.empty()) << "geval " << geval;
    std::vector<int> expected(static_cast<std::size_t>(kInnerCellCount - places.front()));
    std::iota(expected.begin(), expected.end(), places.front());
    EXPECT_EQ(places, expected) << "geval " << geval;
    Automaton reference = seeded;
    referenceSweepUpTo(reference, places.front());
    EXPECT_TRUE(sameGrids(firstSeen, reference.grid)) << "geval " << geval;
    reference = seeded;
    reference::referenceSweep(reference);
    EXPECT_TRUE(sameGrids(fast.grid, reference.grid)) << "geval " << geval;
  }
}

}  // namespace
}  // namespace ruitvlk
