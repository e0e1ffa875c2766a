// The automaton's whole memory: the cell grid, the outcome table and the three settings.
// One plain struct, owned by whoever runs the cycle (a main(), a test, a run) and lent to it by
// reference.
#pragma once

#include <array>
#include <cstdint>

namespace ruitvlk {

inline constexpr int kGridSize = 102;  // cells per side, border included
inline constexpr int kLastIndex = kGridSize - 1;
inline constexpr int kInnerCellCount = (kGridSize - 2) * (kGridSize - 2);
inline constexpr int kStateCount = 9;  // combined values 0..8

// 102 x 102 cells; 0 is dead, any other value is live and is the cell's colour number.
// x is the horizontal index, y the vertical one. Cells of one row (same y) are adjacent in
// memory.
struct CellGrid {
  std::array<std::int16_t, kGridSize * kGridSize> cells{};

  static constexpr int index(int x, int y) { return y * kGridSize + x; }
  std::int16_t& at(int x, int y) { return cells[index(x, y)]; }
  std::int16_t at(int x, int y) const { return cells[index(x, y)]; }
  friend bool operator==(const CellGrid&, const CellGrid&) = default;
};

// Entry k is 0 (Off) or stateColour[k] (On).
using StateTable = std::array<float, kStateCount>;

// The colour that each table entry takes when On. Colours 7 and 8 are not among them. It keeps
// the program's own word rather than the kName of other constants.
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr StateTable stateColour{1, 2, 3, 4, 5, 6, 9, 10, 11};

// The eight geval letters, in the order in which they are tried.
inline constexpr std::array<char, 8> kGevals{'a', 'z', 'e', 'r', 't', 'y', 'u', 'i'};

bool isGeval(char letter);

struct Automaton {
  CellGrid grid;
  StateTable table{};
  char geval = 'a';
  float startvul = 0.0f;
  std::int16_t liveColour = 0;
};

// Start values: entries 2 and 6 On, every other entry Off, geval "a", startvul the given
// first random draw. liveColour and the cells stay 0 until the first seeding.
void setStartValues(Automaton& state, float firstDraw);

// Switches entry k between Off and On: the entry becomes |entry - stateColour[k]|.
void toggleEntry(StateTable& table, int k);

}  // namespace ruitvlk
