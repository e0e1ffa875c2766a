#include "window/scaled_screen.h"

#include <algorithm>
#include <cstring>

namespace ruitvlk {

namespace {

constexpr std::uint8_t kColourMask = kColourCount - 1;

// One axis of the placement: the offset of the area, its length and the first screen pixel
// shown, for a window `length` pixels long and a screen `screenLength` pixels long.
struct AxisPlacement {
  int offset;
  int length;
  int first;
};

AxisPlacement placeAxis(int length, int screenLength, int scale) {
  const int scaled = screenLength * scale;
  if (scaled <= length) {
    return {(length - scaled) / 2, scaled, 0};
  }
  // Only at scale 1: the window shows the screen's middle.
  return {0, length, (scaled - length) / 2};
}

template <typename Pixel>
std::array<Pixel, kColourCount> pixelValues(const PixelPalette& palette) {
  std::array<Pixel, kColourCount> values;
  std::transform(palette.begin(), palette.end(), values.begin(),
                 [](std::uint32_t value) { return static_cast<Pixel>(value); });
  return values;
}

template <typename Pixel>
Pixel* rowStart(const WindowPixels& window, int x, int y) {
  return reinterpret_cast<Pixel*>(window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch) +
         x;
}

// Converts each screen row once, widening every pixel to `scale` window pixels, then copies
// the converted row down for the rest of the scale.
template <typename Pixel>
void drawScreenAs(const Framebuffer& screen, const PixelPalette& palette,
                  const WindowPixels& window) {
  const ScreenPlacement placement = placeScreen(window.width, window.height);
  const PixelRect& area = placement.area;
  const int scale = placement.scale;
  const std::array<Pixel, kColourCount> values = pixelValues<Pixel>(palette);
  const int columns = area.width / scale;
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * sizeof(Pixel);
  for (int row = 0; row < area.height / scale; ++row) {
    const std::uint8_t* source =
        &screen.pixels[(placement.firstRow + row) * kScreenWidth + placement.firstColumn];
    const int y = area.y + row * scale;
    Pixel* target = rowStart<Pixel>(window, area.x, y);
    if (scale == 1) {
      for (int column = 0; column < columns; ++column) {
        target[column] = values[source[column] & kColourMask];
      }
    } else {
      for (int column = 0; column < columns; ++column) {
        target = std::fill_n(target, scale, values[source[column] & kColourMask]);
      }
    }
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(rowStart<Pixel>(window, area.x, y + copy), rowStart<Pixel>(window, area.x, y),
                  rowBytes);
    }
  }
}

template <typename Pixel>
void drawBarsAs(const PixelPalette& palette, const WindowPixels& window) {
  const PixelRect area = placeScreen(window.width, window.height).area;
  const Pixel black = static_cast<Pixel>(palette[0]);
  for (int y = 0; y < window.height; ++y) {
    Pixel* row = rowStart<Pixel>(window, 0, y);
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
  const int scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  const AxisPlacement horizontal = placeAxis(width, kScreenWidth, scale);
  const AxisPlacement vertical = placeAxis(height, kScreenHeight, scale);
  return {scale,
          {horizontal.offset, vertical.offset, horizontal.length, vertical.length},
          horizontal.first,
          vertical.first};
}

bool isSupportedPixelSize(int bytesPerPixel) {
  return bytesPerPixel == 2 || bytesPerPixel == 4;
}

void drawScreen(const Framebuffer& screen, const PixelPalette& palette,
                const WindowPixels& window) {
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
