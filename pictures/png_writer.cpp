/*
 * Writes an indexed image through libpng so that the target path changes only at the final rename.
 * The image is checked first, then a staged file is created, encoded, closed and renamed. Once
 * encoding has begun, the first failure is kept as the reason, the later steps still release what
 * they own, and one exit at the end removes the staged file.
 */
#include "pictures/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "pictures/new_file.h"
#include "pictures/png_error_sink.h"

namespace ruitvlk {
namespace {

constexpr std::size_t kMaxPaletteSize = 256;

// Borrows the caller's pixels and palette, which must outlive the write.
struct ImageToWrite {
  int width;
  int height;
  std::span<const std::uint8_t> pixels;
  std::span<const Rgb> palette;
};

// An empty reason when the image can be written as given.
std::string problemWith(const ImageToWrite& image) {
  // Comes first because the casts to size_t and the divisions by width below rely on positive
  // sizes.
  if (image.width <= 0 || image.height <= 0) {
    return "image size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
           " is not positive";
  }
  // Multiplied as size_t because the product can pass the range of int: 50000 x 50000 is
  // 2,500,000,000.
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (image.pixels.size() != expected) {
    return std::to_string(image.pixels.size()) + " pixels given for a " +
           std::to_string(image.width) + " x " + std::to_string(image.height) + " image";
  }
  if (image.palette.empty() || image.palette.size() > kMaxPaletteSize) {
    return "a palette of " + std::to_string(image.palette.size()) +
           " colours (a PNG palette holds 1 to 256)";
  }
  // With 16 colours, 15 is the last valid number and 16 is refused. The index turns back into a
  // position: at width 640, index 1283 is pixel (3, 2).
  for (std::size_t index = 0; index < image.pixels.size(); ++index) {
    if (image.pixels[index] >= image.palette.size()) {
      return "pixel (" + std::to_string(index % image.width) + ", " +
             std::to_string(index / image.width) + ") has colour " +
             std::to_string(image.pixels[index]) + ", beyond the palette of " +
             std::to_string(image.palette.size());
    }
  }
  return {};
}

// Only trivially destructible locals live in this function: libpng leaves its calls by
// longjmp back to the setjmp below, which must not skip a destructor.
bool encode(png_structp png, png_infop info, std::FILE* file, const ImageToWrite& image) {
  // Filled before the setjmp and not changed after it, so a jump back cannot leave it in doubt.
  // Entries past the palette's size stay zero and are not written.
  std::array<png_color, kMaxPaletteSize> colours{};
  for (std::size_t index = 0; index < image.palette.size(); ++index) {
    colours[index] = {image.palette[index].r, image.palette[index].g, image.palette[index].b};
  }
  // Returns 0 when first called; a libpng error in the calls below comes back here with 1. It must
  // stay ahead of them, since the error handler jumps to this buffer.
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours.data(), static_cast<int>(image.palette.size()));
  png_write_info(png, info);
  // One pass over the rows is enough because the image is not interlaced.
  for (int row = 0; row < image.height; ++row) {
    png_write_row(png, image.pixels.data() + static_cast<std::size_t>(row) * image.width);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool writeIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const Rgb> palette,
                     std::string& error) {
  const ImageToWrite image{width, height, pixels, palette};
  // Checked before any file is created, so a bad image leaves the disk untouched.
  if (std::string problem = problemWith(image); !problem.empty()) {
    error = "cannot write " + path + ": " + problem;
    return false;
  }
  std::string reason;
  const std::optional<std::string> staging = createStagingFile(path, reason);
  if (!staging) {
    error = "cannot write " + path + ": " + reason;
    return false;
  }
  const std::string& partial = *staging;
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(partial.c_str());
    return false;
  }

  PngErrorSink sink;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, keepPngErrorAndJump, dropPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // If either libpng structure could not be made, encode() is skipped and the null info counts as
  // a failed encoding.
  const bool encoded = info != nullptr && encode(png, info, file, image);
  // Saved at once, because the clean-up calls that follow may change errno.
  const int writeError = errno;
  png_destroy_write_struct(&png, &info);

  // A write that the system refused (a full disk) says why in the system's words, which tell
  // the user more than libpng's "Write Error".
  std::string failure;
  if (!encoded) {
    failure = std::ferror(file) != 0 && writeError != 0 ? std::strerror(writeError) : sink.text();
  }
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  if (std::fclose(file) != 0 && failure.empty()) {
    failure = std::strerror(errno);
  }
  // Runs only after a complete encode and close. The staged file lies in the same directory, so
  // the rename replaces an older file in one step.
  if (failure.empty() && std::rename(partial.c_str(), path.c_str()) != 0) {
    failure = std::string("cannot rename the finished file into place: ") + std::strerror(errno);
  }
  if (failure.empty()) {
    return true;
  }
  // Reached by failures in encoding, closing and renaming alike; the file is already closed here.
  std::remove(partial.c_str());
  error = "cannot write " + path + ": " + failure;
  return false;
}

bool writeScreenPng(const std::string& path, const Framebuffer& framebuffer, std::string& error) {
  return writeIndexedPng(path, kScreenWidth, kScreenHeight, framebuffer.pixels, kStandardPalette,
                         error);
}

}  // namespace ruitvlk
