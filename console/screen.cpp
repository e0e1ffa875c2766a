#include "console/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/font.h"

namespace ruitvlk {

namespace {

// The screen holds 16 colours; only the low four bits of a colour number reach a pixel, so
// the framebuffer never holds a value outside the palette.
std::uint8_t pixelValue(int colour) {
  return static_cast<std::uint8_t>(colour & 0x0F);
}

// The pixels from one mapped coordinate to the other, both included, clipped to 0..limit - 1.
// Works on the rounded doubles so that a corner far off the screen never overflows an int.
struct PixelSpan {
  int first;
  int last;
  bool empty() const { return first > last; }
};

PixelSpan clippedSpan(double a, double b, int limit) {
  const double low = std::max(std::min(a, b), 0.0);
  const double high = std::min(std::max(a, b), static_cast<double>(limit - 1));
  if (!(low <= high)) {
    return {1, 0};
  }
  return {static_cast<int>(low), static_cast<int>(high)};
}

}  // namespace

double WorldWindow::columnAt(double x) const {
  return std::nearbyint((x - xmin) * sx);
}
double WorldWindow::rowAt(double y) const {
  return std::nearbyint((ymax - y) * sy);
}
int WorldWindow::pixelColumn(double x) const {
  return static_cast<int>(columnAt(x));
}
int WorldWindow::pixelRow(double y) const {
  return static_cast<int>(rowAt(y));
}

void Screen::clear() {
  framebuffer_.pixels.fill(0);
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

bool Screen::setWindow(float x1, float y1, float x2, float y2) {
  // A degenerate or non-finite window would give an infinite, zero or NaN scale.
  if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
      !std::isfinite(y2)) {
    return false;
  }
  WorldWindow w;
  w.xmin = std::min(x1, x2);
  w.xmax = std::max(x1, x2);
  w.ymin = std::min(y1, y2);
  w.ymax = std::max(y1, y2);
  w.sx = (kScreenWidth - 1) / (w.xmax - w.xmin);
  w.sy = (kScreenHeight - 1) / (w.ymax - w.ymin);
  window_ = w;
  return true;
}

void Screen::fillBox(float x1, float y1, float x2, float y2, int colour) {
  const PixelSpan columns = clippedSpan(window_.columnAt(x1), window_.columnAt(x2), kScreenWidth);
  const PixelSpan rows = clippedSpan(window_.rowAt(y1), window_.rowAt(y2), kScreenHeight);
  if (columns.empty() || rows.empty()) {
    return;
  }
  const std::uint8_t value = pixelValue(colour);
  const std::size_t width = static_cast<std::size_t>(columns.last - columns.first + 1);
  for (int row = rows.first; row <= rows.last; ++row) {
    std::memset(&framebuffer_.at(columns.first, row), value, width);
  }
}

void Screen::moveCursor(int row, int column) {
  cursorRow_ = std::clamp(row, 1, kTextRows);
  cursorColumn_ = std::clamp(column, 1, kTextColumns);
}

void Screen::writeText(std::string_view text, bool endLine) {
  for (const char c : text) {
    if (cursorColumn_ > kTextColumns) {
      newLine();
    }
    if (cursorRow_ > kTextRows) {
      break;
    }
    paintCell(static_cast<unsigned char>(c));
    ++cursorColumn_;
  }
  if (endLine) {
    newLine();
  }
}

void Screen::writeFormatted(std::string_view pattern, std::span<const FormatItem> items,
                            bool endLine) {
  writeText(formatField(pattern, items), endLine);
}

void Screen::newLine() {
  cursorColumn_ = 1;
  // One row below the last is where the cursor rests; text written there is dropped.
  cursorRow_ = std::min(cursorRow_ + 1, kTextRows + 1);
}

void Screen::paintCell(unsigned char c) {
  const Glyph& glyph = glyphFor(c);
  const std::uint8_t ink = pixelValue(textColour_);
  const int left = (cursorColumn_ - 1) * kGlyphWidth;
  const int top = (cursorRow_ - 1) * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    std::uint8_t* pixel = &framebuffer_.at(left, top + y);
    for (int x = 0; x < kGlyphWidth; ++x) {
      pixel[x] = (glyph[y] & (0x80 >> x)) != 0 ? ink : 0;
    }
  }
}

}  // namespace ruitvlk
