// Writes 8-bit indexed-colour PNG files: one colour number per pixel and the palette that
// gives each number its colour. Used for screenshots of the framebuffer and the font sheet.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/framebuffer.h"
#include "console/palette.h"

namespace ruitvlk {

// Writes a width x height image, pixels row by row from the top, with a palette of 1 to 256
// colours. The file appears at path only when it is complete: it is written beside it first
// and renamed into place, so a failure leaves no partial file and an older file untouched.
// On failure returns false with a one-line reason in error.
bool writeIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const Rgb> palette,
                     std::string& error);

// The 640 x 480 screen with the standard 16-colour palette.
bool writeScreenPng(const std::string& path, const Framebuffer& framebuffer, std::string& error);

}  // namespace ruitvlk
