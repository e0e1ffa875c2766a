#include "console/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "console/bit_cast.h"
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
PixelSpan clippedSpan(double a, double b, int limit) {
  const double low = std::max(std::min(a, b), 0.0);
  const double high = std::min(std::max(a, b), static_cast<double>(limit - 1));
  if (!(low <= high)) {
    return {1, 0};
  }
  return {static_cast<int>(low), static_cast<int>(high)};
}

// For each glyph row byte, the 8 pixels it stands for as bytes of 0xFF (ink) and 0x00, the
// leftmost pixel first in memory: a glyph row is then one AND with the ink in every byte and
// one 8-byte store.
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, kGlyphWidth> pixels{};
    for (int x = 0; x < kGlyphWidth; ++x) {
      pixels[x] = (bits & (0x80 >> x)) != 0 ? 0xFF : 0x00;
    }
    masks[bits] = bitCast<std::uint64_t>(pixels);
  }
  return masks;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

}  // namespace

double GridWindow::columnAt(double x) const {
  return std::nearbyint((x - xmin) * sx);
}
double GridWindow::rowAt(double y) const {
  return std::nearbyint((ymax - y) * sy);
}
int GridWindow::pixelColumn(double x) const {
  return static_cast<int>(columnAt(x));
}
int GridWindow::pixelRow(double y) const {
  return static_cast<int>(rowAt(y));
}
PixelSpan GridWindow::columnSpan(double x1, double x2) const {
  return clippedSpan(columnAt(x1), columnAt(x2), kScreenWidth);
}
PixelSpan GridWindow::rowSpan(double y1, double y2) const {
  return clippedSpan(rowAt(y1), rowAt(y2), kScreenHeight);
}

void Screen::clear() {
  ++clears_;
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
  GridWindow w;
  w.xmin = std::min(x1, x2);
  w.xmax = std::max(x1, x2);
  w.ymin = std::min(y1, y2);
  w.ymax = std::max(y1, y2);
  w.sx = (kScreenWidth - 1) / (w.xmax - w.xmin);
  w.sy = (kScreenHeight - 1) / (w.ymax - w.ymin);
  gridWindow_ = w;
  return true;
}

void Screen::fillBox(float x1, float y1, float x2, float y2, int colour) {
  const PixelSpan columns = gridWindow_.columnSpan(x1, x2);
  const PixelSpan rows = gridWindow_.rowSpan(y1, y2);
  if (columns.empty() || rows.empty()) {
    return;
  }
  const std::uint8_t value = pixelValue(colour);
  const auto width = static_cast<std::size_t>(columns.count());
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
  const std::uint64_t ink = kEveryByte * pixelValue(textColour_);
  std::uint8_t* row =
      &framebuffer_.at((cursorColumn_ - 1) * kGlyphWidth, (cursorRow_ - 1) * kGlyphHeight);
  for (int y = 0; y < kGlyphHeight; ++y, row += kScreenWidth) {
    const std::uint64_t pixels = kGlyphRowMasks[glyph[y]] & ink;
    std::memcpy(row, &pixels, sizeof pixels);
  }
}

}  // namespace ruitvlk
