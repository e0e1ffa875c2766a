// libpng's errors as a reason the PNG reader and writer can return: the error handler, which
// must not return, keeps the message and jumps back to the caller's setjmp.
#pragma once

#include <png.h>

#include <array>
#include <string>

namespace ruitvlk {

struct PngErrorSink {
  std::array<char, 160> message{};

  std::string text() const { return message[0] != '\0' ? message.data() : "libpng failed"; }
};

// For png_create_*_struct: error_ptr is a PngErrorSink. Warnings are not failures and are
// dropped.
[[noreturn]] void keepPngErrorAndJump(png_structp png, png_const_charp message);
void dropPngWarning(png_structp png, png_const_charp message);

}  // namespace ruitvlk
