#include "tests/support/png_reader.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "pictures/png_error_sink.h"

namespace ruitvlk {
namespace {

// Only trivially destructible locals live in this function: libpng leaves its calls by
// longjmp back to the setjmp below, which must not skip a destructor. The image is the
// caller's, so whatever it holds is released there.
bool decode(png_structp png, png_infop info, std::FILE* file, IndexedImage& image) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_error(png, "not an indexed-colour image");
  }
  png_set_packing(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  png_colorp colours = nullptr;
  int colourCount = 0;
  png_get_PLTE(png, info, &colours, &colourCount);
  for (int index = 0; index < colourCount; ++index) {
    image.palette.push_back({colours[index].red, colours[index].green, colours[index].blue});
  }

  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  // Each pass of an interlaced image fills in more pixels of the same rows.
  for (int pass = 0; pass < passes; ++pass) {
    for (int row = 0; row < image.height; ++row) {
      png_read_row(png, image.pixels.data() + static_cast<std::size_t>(row) * image.width, nullptr);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<IndexedImage> readIndexedPng(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  PngErrorSink sink;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, keepPngErrorAndJump, dropPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  IndexedImage image;
  const bool decoded = info != nullptr && decode(png, info, file, image);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  if (!decoded) {
    error = "cannot read " + path + ": " + sink.text();
    return std::nullopt;
  }
  return image;
}

std::optional<IndexedImage> readIndexedPng(const std::string& path) {
  std::string ignored;
  return readIndexedPng(path, ignored);
}

}  // namespace ruitvlk
