/*
 * Converts the colour-number screen into window pixels of 2 or 4 bytes. placeScreen() decides
 * where the screen goes: at the largest whole-number scale that fits, or shrunk to fit with scale
 * 0 when not even 1 does. drawScreen() writes just that area and drawBars() the black around it;
 * both work out the same placement from the window's size, so together they cover the window
 * without overlapping. The public functions pick the pixel type, and the templates do the work.
 */
#include "window/scaled_screen.h"

#include <algorithm>
#include <cstring>

namespace ruitvlk {

namespace {

// Works as a mask because the colour count is a power of two; it keeps any byte in the framebuffer
// from indexing past the table.
constexpr std::uint8_t kColourMask = kColourCount - 1;

// Narrows the palette once per draw, so that the pixel loops only look values up. For 2-byte
// pixels the low 16 bits are kept.
template <typename Pixel>
std::array<Pixel, kColourCount> pixelValues(const PixelPalette& palette) {
  std::array<Pixel, kColourCount> values;
  std::transform(palette.begin(), palette.end(), values.begin(),
                 [](std::uint32_t value) { return static_cast<Pixel>(value); });
  return values;
}

template <typename Pixel>
Pixel* rowStart(const WindowPixels& window, int x, int y) {
  // The pitch is applied before the cast, so it is not counted in Pixels, and rows may have
  // padding after them. The resulting address must be aligned for Pixel.
  return reinterpret_cast<Pixel*>(window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch) +
         x;
}

// Converts each screen row once, widening every pixel to `scale` window pixels, then copies
// the converted row down for the rest of the scale.
template <typename Pixel>
void drawScaledAs(const Framebuffer& screen, const std::array<Pixel, kColourCount>& values,
                  const WindowPixels& window, const ScreenPlacement& placement) {
  const PixelRect& area = placement.area;
  const int scale = placement.scale;
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * sizeof(Pixel);
  for (int row = 0; row < kScreenHeight; ++row) {
    const std::uint8_t* source = &screen.pixels[row * kScreenWidth];
    const int y = area.y + row * scale;
    Pixel* target = rowStart<Pixel>(window, area.x, y);
    if (scale == 1) {
      for (int column = 0; column < kScreenWidth; ++column) {
        target[column] = values[source[column] & kColourMask];
      }
    } else {
      for (int column = 0; column < kScreenWidth; ++column) {
        target = std::fill_n(target, scale, values[source[column] & kColourMask]);
      }
    }
    // At scale 3 the converted row is copied to y + 1 and y + 2; at scale 1 the loop does nothing.
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(rowStart<Pixel>(window, area.x, y + copy), rowStart<Pixel>(window, area.x, y),
                  rowBytes);
    }
  }
}

// The screen pixel under the centre of window pixel `index` of `length` along an axis that is
// `screenLength` long on the screen.
int underCentre(int index, int length, int screenLength) {
  // The centre lies at (2 * index + 1) / (2 * length) of the axis. Shrinking 6 screen pixels to 3
  // gives 6 / 6 = 1, 18 / 6 = 3 and 30 / 6 = 5. For an index below `length` the result stays below
  // `screenLength`.
  return static_cast<int>((2 * static_cast<long>(index) + 1) * screenLength / (2L * length));
}

// Every area pixel shows the screen pixel under its centre.
template <typename Pixel>
void drawShrunkAs(const Framebuffer& screen, const std::array<Pixel, kColourCount>& values,
                  const WindowPixels& window, const PixelRect& area) {
  // Scale 0 means the area is narrower than the screen, so its columns fit this array. They are
  // worked out once because each row uses the same ones.
  std::array<int, kScreenWidth> columns{};
  for (int x = 0; x < area.width; ++x) {
    columns[x] = underCentre(x, area.width, kScreenWidth);
  }
  for (int y = 0; y < area.height; ++y) {
    const std::uint8_t* source =
        &screen.pixels[underCentre(y, area.height, kScreenHeight) * kScreenWidth];
    Pixel* target = rowStart<Pixel>(window, area.x, area.y + y);
    for (int x = 0; x < area.width; ++x) {
      target[x] = values[source[columns[x]] & kColourMask];
    }
  }
}

template <typename Pixel>
void drawScreenAs(const Framebuffer& screen, const PixelPalette& palette,
                  const WindowPixels& window) {
  const ScreenPlacement placement = placeScreen(window.width, window.height);
  const std::array<Pixel, kColourCount> values = pixelValues<Pixel>(palette);
  if (placement.scale == 0) {
    drawShrunkAs(screen, values, window, placement.area);
  } else {
    drawScaledAs(screen, values, window, placement);
  }
}

template <typename Pixel>
void drawBarsAs(const PixelPalette& palette, const WindowPixels& window) {
  const PixelRect area = placeScreen(window.width, window.height).area;
  const Pixel black = static_cast<Pixel>(palette[0]);
  for (int y = 0; y < window.height; ++y) {
    Pixel* row = rowStart<Pixel>(window, 0, y);
    // Rows above and below the area are black across the whole window; the others are black just
    // to its left and right.
    if (y < area.y || y >= area.y + area.height) {
      std::fill_n(row, window.width, black);
      continue;
    }
    std::fill_n(row, area.x, black);
    std::fill(row + area.x + area.width, row + window.width, black);
  }
}

}  // namespace

ScreenPlacement placeScreen(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Whole division rounds down and the tighter axis decides: a window 2.9 screens wide and 3.5
  // high gets scale 2.
  int scale = std::min(width / kScreenWidth, height / kScreenHeight);
  int areaWidth = kScreenWidth * scale;
  int areaHeight = kScreenHeight * scale;
  if (scale == 0) {
    // The largest area of the screen's shape: the full width where the window is the
    // screen's shape or taller, else the full height.
    const bool widthBound =
        static_cast<long>(width) * kScreenHeight <= static_cast<long>(height) * kScreenWidth;
    areaWidth = widthBound ? width : height * kScreenWidth / kScreenHeight;
    areaHeight = widthBound ? width * kScreenHeight / kScreenWidth : height;
  }
  // Centres the area; an odd leftover puts the extra pixel on the right or at the bottom, so 5
  // spare columns become 2 and 3.
  return {scale, {(width - areaWidth) / 2, (height - areaHeight) / 2, areaWidth, areaHeight}};
}

bool isSupportedPixelSize(int bytesPerPixel) {
  return bytesPerPixel == 2 || bytesPerPixel == 4;
}

void drawScreen(const Framebuffer& screen, const PixelPalette& palette,
                const WindowPixels& window) {
  // Any other pixel size draws nothing and reports nothing; isSupportedPixelSize() tells a caller
  // beforehand.
  if (window.bytesPerPixel == 4) {
    drawScreenAs<std::uint32_t>(screen, palette, window);
  } else if (window.bytesPerPixel == 2) {
    drawScreenAs<std::uint16_t>(screen, palette, window);
  }
}

void drawBars(const PixelPalette& palette, const WindowPixels& window) {
  if (window.bytesPerPixel == 4) {
    drawBarsAs<std::uint32_t>(palette, window);
  } else if (window.bytesPerPixel == 2) {
    drawBarsAs<std::uint16_t>(palette, window);
  }
}

}  // namespace ruitvlk
