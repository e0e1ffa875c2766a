// The sweep with its memory against the plain reference: the same grid after every sweep over
// long runs with reseeds, geval letters and table toggles in between, on busy and resting
// grids; and the same grid wherever a check stops it, whole stretches of cells left alone
// included.
#include "engine/sweep_memory.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/ring_places.h"
#include "engine/ring_sweep.h"
#include "tests/reference/reference_sweep.h"
#include "tests/reference/ring_walk.h"

namespace ruitvlk {
namespace {

struct Stop {
  int place;
};

void seedAtRandom(Automaton& state, std::mt19937& random) {
  std::bernoulli_distribution live(std::uniform_real_distribution<double>(0.02, 0.9)(random));
  std::uniform_int_distribution<int> colour(1, 11);
  for (std::int16_t& cell : state.grid.cells) {
    cell = static_cast<std::int16_t>(live(random) ? colour(random) : 0);
  }
}

// A random change between sweeps, as a key command or a restart would make it, or none.
void changeSomething(Automaton& state, std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
      state.geval = kGevals[std::uniform_int_distribution<int>(0, 7)(random)];
      break;
    case 1:
      toggleEntry(state.table, std::uniform_int_distribution<int>(0, 8)(random));
      break;
    case 2:
      seedAtRandom(state, random);
      break;
    default:
      break;
  }
}

TEST(SweepMemory, SameGridsAsTheReferenceThroughReseedsAndKeyChanges) {
  std::mt19937 random(11);
  int sweepsWithFewCells = 0;
  for (int run = 0; run < 48; ++run) {
    Automaton fast;
    fast.geval = kGevals[run % 8];
    for (int k = 0; k < kStateCount; ++k) {
      fast.table[k] = std::bernoulli_distribution(0.4)(random) ? stateColour[k] : 0.0f;
    }
    seedAtRandom(fast, random);
    Automaton reference = fast;
    SweepMemory memory;
    for (int sweep = 0; sweep < 60; ++sweep) {
      // Every third run stays as it is for a while, so that its grid comes to rest or to a
      // small cycle and only few cells are visited.
      if (run % 3 != 0 || sweep > 40) {
        changeSomething(fast, random);
      }
      reference.geval = fast.geval;
      reference.table = fast.table;
      reference.grid = fast.grid;
      sweepsWithFewCells += memory.holds(fast) && memory.fewToVisit() ? 1 : 0;
      sweepGrid(fast, memory, [](int) {});
      reference::referenceSweep(reference);
      ASSERT_EQ(fast.grid, reference.grid) << "run " << run << ", sweep " << sweep;
    }
  }
  // The runs must have taken the way that visits only some cells, and often.
  EXPECT_GT(sweepsWithFewCells, 400);
}

// Stops the sweep at its first check at or after place `at`; returns that place, or
// kInnerCellCount when the sweep ran to its end.
int sweepStoppingAt(Automaton& state, SweepMemory& memory, int at) {
  try {
    sweepGrid(state, memory, [at](int place) {
      if (place >= at) {
        throw Stop{place};
      }
    });
  } catch (const Stop& stop) {
    return stop.place;
  }
  return kInnerCellCount;
}

TEST(SweepMemory, AStopAtAnyPlaceLeavesTheReferencesGridBusyOrResting) {
  std::mt19937 random(5);
  for (const bool resting : {false, true}) {
    Automaton state;
    setStartValues(state, 0.3f);
    seedAtRandom(state, random);
    if (resting) {
      // Entry 2 Off: the default grid comes to rest within a few sweeps.
      state.table[2] = 0.0f;
    }
    SweepMemory memory;
    for (int i = 0; i < 30; ++i) {
      sweepGrid(state, memory, [](int) {});
    }
    for (int trial = 0; trial < 40; ++trial) {
      // Now and then a cell changed by hand, so that a resting grid has a little to do.
      if (resting && trial % 4 == 0) {
        state.grid.at(std::uniform_int_distribution<int>(1, 100)(random),
                      std::uniform_int_distribution<int>(1, 100)(random)) = 3;
        sweepGrid(state, memory, [](int) {});
      }
      const int at = std::uniform_int_distribution<int>(0, kInnerCellCount - 1)(random);
      Automaton reference = state;
      const int stoppedAt = sweepStoppingAt(state, memory, at);
      ASSERT_GE(stoppedAt, at);
      int cells = 0;
      try {
        reference::referenceSweep(reference, [&] {
          if (cells++ == stoppedAt) {
            throw Stop{stoppedAt};
          }
        });
      } catch (const Stop&) {
      }
      ASSERT_EQ(state.grid, reference.grid)
          << (resting ? "resting" : "busy") << ", stopped at " << stoppedAt << " for " << at;
      // A sweep after the stop starts from that grid and still matches.
      sweepGrid(state, memory, [](int) {});
      reference::referenceSweep(reference);
      ASSERT_EQ(state.grid, reference.grid) << "the sweep after the stop at " << stoppedAt;
    }
  }
}

TEST(SweepMemory, ARestingGridIsOneStretchWithOneCheck) {
  Automaton state;
  setStartValues(state, 0.3f);
  state.table[2] = 0.0f;
  std::mt19937 random(2);
  seedAtRandom(state, random);
  SweepMemory memory;
  for (CellGrid before; before != state.grid;) {
    before = state.grid;
    sweepGrid(state, memory, [](int) {});
  }
  // Enough sweeps for the memory to have learned that the grid is at rest.
  for (int i = 0; i < SweepMemory::kLearnEvery; ++i) {
    sweepGrid(state, memory, [](int) {});
  }
  int checks = 0;
  sweepGrid(state, memory, [&](int place) {
    EXPECT_EQ(place, 0);
    ++checks;
  });
  EXPECT_EQ(checks, 1);
}

TEST(RingPlaces, NumberTheCellsInRingOrder) {
  int place = 0;
  reference::forEachCellInRingOrder([&](int x, int y) {
    EXPECT_EQ(kRingPlaces.cellAt[place], CellGrid::index(x, y));
    EXPECT_EQ(kRingPlaces.placeOf[CellGrid::index(x, y)], place);
    ++place;
  });
  EXPECT_EQ(kRingPlaces.placeOf[CellGrid::index(0, 37)], kNoPlace);
  PlaceSet set;
  EXPECT_EQ(set.firstFrom(0), kNoPlace);
  set.add(kNoPlace);
  set.add(70);
  set.add(9999);
  EXPECT_EQ(set.firstFrom(0), 70);
  EXPECT_EQ(set.firstFrom(71), 9999);
  set.remove(9999);
  EXPECT_EQ(set.firstFrom(71), kNoPlace);
}

}  // namespace
}  // namespace ruitvlk
