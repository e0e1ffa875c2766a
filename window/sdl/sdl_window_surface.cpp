/*
 * Draws a display pass by hand into the surface SDL gives for the window, then has SDL send it.
 * canDrawWindowPixels tells beforehand whether the window's pixel size is one the drawing takes.
 * Between calls show keeps the surface's size, format and mapped palette, so that colours are
 * mapped again only when one of these changes.
 */
#include "window/sdl/sdl_window_surface.h"

#include <SDL.h>

#include <string>

#include "console/palette.h"

namespace ruitvlk {

bool canDrawWindowPixels(SDL_Window* window, std::string& error) {
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  if (format == SDL_PIXELFORMAT_UNKNOWN) {
    error = std::string("cannot open a window: SDL_GetWindowPixelFormat failed: ") + SDL_GetError();
    return false;
  }
  if (!isSupportedPixelSize(SDL_BYTESPERPIXEL(format))) {
    error = std::string("cannot open a window: its pixels are ") + SDL_GetPixelFormatName(format) +
            "; 16 or 32 bits a pixel are needed";
    return false;
  }
  return true;
}

void SdlWindowSurface::show(SDL_Window* window, const Framebuffer& pass, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    return;
  }
  // The size and format start at 0, so the first pass comes through here too and gets its colours.
  if (surface->w != width_ || surface->h != height_ || surface->format->format != format_) {
    width_ = surface->w;
    height_ = surface->h;
    format_ = surface->format->format;
    for (int colour = 0; colour < kColourCount; ++colour) {
      const Rgb& rgb = kStandardPalette[colour];
      palette_[colour] = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
    }
    whole = true;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    return;
  }
  // Built after the lock: a surface that needs locking has valid pixels only until it is unlocked.
  const WindowPixels pixels{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h,
                            surface->pitch, surface->format->BytesPerPixel};
  drawScreen(pass, palette_, pixels);
  if (whole) {
    drawBars(palette_, pixels);
  }
  if (SDL_MUSTLOCK(surface)) {
    SDL_UnlockSurface(surface);
  }
  if (whole) {
    SDL_UpdateWindowSurface(window);
    return;
  }
  // This pass left the bars alone, so sending the screen's rectangle is enough.
  const PixelRect area = placeScreen(surface->w, surface->h).area;
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  SDL_UpdateWindowSurfaceRects(window, &rect, 1);
}

}  // namespace ruitvlk
