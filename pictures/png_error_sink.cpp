#include "pictures/png_error_sink.h"

#include <csetjmp>
#include <cstdio>

namespace ruitvlk {

void keepPngErrorAndJump(png_structp png, png_const_charp message) {
  // A fixed buffer and snprintf: nothing here may throw, because libpng's C frames lie
  // between this handler and the caller.
  auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message.data(), sink->message.size(), "%s", message);
  std::longjmp(png_jmpbuf(png), 1);
}

void dropPngWarning(png_structp, png_const_charp) {}

}  // namespace ruitvlk
