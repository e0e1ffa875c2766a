// What the window tests look for on the screen read back from the window: the ink colours of
// text cells, text compared with the same text drawn by the software screen, and the grid.
#pragma once

#include <set>
#include <string_view>

#include "console/framebuffer.h"

namespace ruitvlk::window_test {

// The colours other than 0 in text columns 1..columns of a text row (rows from 1).
std::set<int> inkColours(const Framebuffer& screen, int row, int columns);

// Whether the text row shows `text` from column 1 exactly as the software screen draws it in
// `colour`.
bool showsText(const Framebuffer& screen, int row, std::string_view text, int colour);
// The same, in whatever colours: only where ink is, is compared.
bool showsTextShape(const Framebuffer& screen, int row, std::string_view text);

// Whether the text row's pixels in columns 1..columns are the same on both screens.
bool sameTextCells(const Framebuffer& a, const Framebuffer& b, int row, int columns);

// The grid's pixels: kGridColumns by kGridRows (program/grid_window.h).
std::set<int> gridColours(const Framebuffer& screen);
bool sameGrid(const Framebuffer& a, const Framebuffer& b);

}  // namespace ruitvlk::window_test
