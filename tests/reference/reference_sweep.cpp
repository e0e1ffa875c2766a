/*
 * Works out one cell from the signs of its eight neighbours and writes it in place, so later cells
 * read the new value and the order of visits affects the result.
 */
#include "tests/reference/reference_sweep.h"

#include "engine/cell_rule.h"

namespace ruitvlk::reference {
namespace {

std::int16_t sign(std::int16_t n) {
  return static_cast<std::int16_t>((n > 0) - (n < 0));
}

}  // namespace

void referenceUpdateCell(Automaton& state, int x, int y) {
  const CellGrid& grid = state.grid;
  // The diagonal neighbours, from -4 to 4: values 3, -2, 0 and 11 give 1 - 1 + 0 + 1 = 1.
  const auto b1 =
      static_cast<std::int16_t>(sign(grid.at(x - 1, y - 1)) + sign(grid.at(x - 1, y + 1)) +
                                sign(grid.at(x + 1, y - 1)) + sign(grid.at(x + 1, y + 1)));
  const auto b2 = static_cast<std::int16_t>(sign(grid.at(x, y - 1)) + sign(grid.at(x, y + 1)) +
                                            sign(grid.at(x - 1, y)) + sign(grid.at(x + 1, y)));
  const auto p = static_cast<std::int16_t>(x * y);
  state.grid.at(x, y) = cellValueOf(state.table[combinedValue(state.geval, b1, b2, p)]);
}

}  // namespace ruitvlk::reference
