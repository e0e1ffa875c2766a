// The software screen: the framebuffer with the 80 x 30 text grid of 8 x 16 cells over it,
// the text cursor and colour, and the world-coordinate window through which boxes are filled.
// It knows nothing of any real window: a display backend shows its framebuffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/framebuffer.h"

namespace ruitvlk {

inline constexpr int kTextRows = 30;
inline constexpr int kTextColumns = 80;

// One item for a formatted field: a number for "#"/"." fields, a text for "&".
using FormatItem = std::variant<double, std::string_view>;

// Applies a template. A run of "#" with at most one "." between two of them is a number field
// (digit positions before and after the point); "&" is a text field; every other character is
// copied. Each item fills the next field in turn. A number is rounded on its exact binary
// value to the field's decimals, a half rounding away from zero; it is right-aligned in the
// positions before the point, a minus sign taking one of them; a zero whole part is one "0";
// a number that rounds to zero shows no sign. A number too wide for its field is written in
// full after a "%", and so is a number that is not finite ("%inf", "%-inf", "%nan"). A field
// without an item, or with an item of the other kind, keeps its place empty (a number field as
// spaces of its width, a text field as nothing); items beyond the last field are ignored.
std::string formatField(std::string_view pattern, std::span<const FormatItem> items);

// The pixels from `first` to `last` of one axis, both included; empty when first > last.
struct PixelSpan {
  int first;
  int last;
  bool empty() const { return first > last; }
  int count() const { return empty() ? 0 : last - first + 1; }
};

// The window: world corners sorted per axis, with double-precision scales computed from the
// single-precision corners. y grows upward. Until a window is set, one world unit is one
// pixel, x counting columns from the left and y counting rows up from the bottom row.
struct GridWindow {
  double xmin = 0;
  double xmax = kScreenWidth - 1;
  double ymin = 0;
  double ymax = kScreenHeight - 1;
  double sx = 1;
  double sy = 1;

  // Pixel column / row of a world coordinate: nearest integer, halves to even. The result
  // must fit in an int; fillBox takes any coordinate.
  int pixelColumn(double x) const;
  int pixelRow(double y) const;
  // The same, rounded but still a double, for coordinates that may lie far off the screen.
  double columnAt(double x) const;
  double rowAt(double y) const;
  // The pixel columns (rows) between two world coordinates, both mapped ends included, clipped
  // to the screen: what fillBox covers on each axis.
  PixelSpan columnSpan(double x1, double x2) const;
  PixelSpan rowSpan(double y1, double y2) const;
};

class Screen {
 public:
  // All pixels 0, cursor at row 1, column 1 (the graphics-mode switch and clearScreen).
  void clear();
  // How many times the screen has been cleared: lets a drawing that remembers what it left on
  // the screen know when that is gone.
  std::uint64_t clearCount() const { return clears_; }

  // Refuses (returns false, changes nothing) when x1 == x2 or y1 == y2, or when a corner is
  // not finite.
  bool setWindow(float x1, float y1, float x2, float y2);
  const GridWindow& gridWindow() const { return gridWindow_; }

  // Fills every pixel between the two mapped corners, both included, clipped to the screen.
  // Colours (here and for text) keep their low four bits, the 16 colours of the palette.
  void fillBox(float x1, float y1, float x2, float y2, int colour);

  void setTextColour(int colour) { textColour_ = colour; }
  int textColour() const { return textColour_; }
  // Rows 1..30 and columns 1..80, top left first; a position outside is clamped to the nearest
  // cell.
  void moveCursor(int row, int column);
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }

  // Paints each character's whole cell (glyph in the text colour on colour 0) and moves the
  // cursor one column on; endLine then moves it to column 1 of the next row. A character
  // written past column 80 first wraps to column 1 of the next row, like a teletype; below
  // row 30 the cursor stays on row 31 and nothing more is drawn.
  void writeText(std::string_view text, bool endLine);
  void writeFormatted(std::string_view pattern, std::span<const FormatItem> items, bool endLine);

  Framebuffer& framebuffer() { return framebuffer_; }
  const Framebuffer& framebuffer() const { return framebuffer_; }

 private:
  void newLine();
  void paintCell(unsigned char c);

  Framebuffer framebuffer_;
  GridWindow gridWindow_;
  std::uint64_t clears_ = 0;
  int textColour_ = 15;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
};

}  // namespace ruitvlk
