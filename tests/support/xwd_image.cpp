/*
 * Turns a dump held in memory into 0xRRGGBB pixels: it decodes the header, refuses layouts other
 * than 32-bit true or direct colour, then converts pixel by pixel. readWord() serves both the
 * header and the pixel data, whose byte orders can differ, and channel() applies the header's
 * colour masks. The checks must come before the pixel loop, which has none of its own.
 */
#include "tests/support/xwd_image.h"

#include <array>
#include <bit>

namespace ruitvlk::window_test {

namespace {

// The header is 25 big-endian 32-bit fields, followed by the window name.
enum HeaderField {
  // Values count 32-bit words, not bytes: BytesPerLine, 12, is read at byte 48.
  HeaderSize = 0,
  FileVersion = 1,
  PixmapFormat = 2,
  PixmapWidth = 4,
  PixmapHeight = 5,
  ByteOrder = 7,
  BitsPerPixel = 11,
  BytesPerLine = 12,
  VisualClass = 13,
  RedMask = 14,
  GreenMask = 15,
  BlueMask = 16,
  ColourCount = 19,
  FieldCount = 25,
};
constexpr std::uint32_t kVersion = 7;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::uint32_t kLeastSignificantFirst = 0;
constexpr std::size_t kColourEntrySize = 12;

// The bytes 01 02 03 04 give 0x01020304 when big-endian and 0x04030201 otherwise.
std::uint32_t readWord(std::string_view bytes, std::size_t at, bool bigEndian) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    // Without the cast, a signed char of 0x80 or more would spread its sign over the higher bits.
    const auto byte = static_cast<std::uint8_t>(bytes[at + (bigEndian ? i : 3 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

// The 8-bit channel that `mask` selects.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
  // The mask must not be zero: the shift would be 32, which is undefined for a 32-bit value.
  // parseXwd() refuses such masks.
  const int shift = std::countr_zero(mask);
  const std::uint32_t value = (pixel & mask) >> shift;
  const int bits = std::popcount(mask);
  // A 5-bit 0x1F becomes 0xF8, and a 10-bit 0x3FF becomes 0xFF.
  return bits >= 8 ? value >> (bits - 8) : value << (8 - bits);
}

}  // namespace

std::optional<RgbImage> parseXwd(std::string_view dump, std::string& error) {
  if (dump.size() < FieldCount * 4) {
    error = "the dump is shorter than an XWD header";
    return std::nullopt;
  }
  std::array<std::uint32_t, FieldCount> header{};
  for (std::size_t i = 0; i < header.size(); ++i) {
    header[i] = readWord(dump, i * 4, /*bigEndian=*/true);
  }
  if (header[FileVersion] != kVersion || header[PixmapFormat] != kZPixmap ||
      (header[VisualClass] != kTrueColor && header[VisualClass] != kDirectColor) ||
      header[BitsPerPixel] != 32 || header[RedMask] == 0 || header[GreenMask] == 0 ||
      header[BlueMask] == 0) {
    error = "not a 32-bit TrueColor ZPixmap XWD dump";
    return std::nullopt;
  }
  RgbImage image;
  image.width = static_cast<int>(header[PixmapWidth]);
  image.height = static_cast<int>(header[PixmapHeight]);
  const std::size_t bytesPerLine = header[BytesPerLine];
  // The header size includes the window name, and the colour table follows: a size of 108 with 256
  // colours puts the pixels at 108 + 256 * 12 = 3180.
  const std::size_t dataStart =
      std::size_t{header[HeaderSize]} + std::size_t{header[ColourCount]} * kColourEntrySize;
  if (bytesPerLine < std::size_t{4} * image.width ||
      dump.size() < dataStart + bytesPerLine * image.height) {
    error = "the XWD dump is cut short";
    return std::nullopt;
  }
  const bool bigEndian = header[ByteOrder] != kLeastSignificantFirst;
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Lines start bytesPerLine apart, which may be more than width * 4.
      const std::uint32_t pixel = readWord(dump, dataStart + y * bytesPerLine + x * 4, bigEndian);
      image.pixels.push_back((channel(pixel, header[RedMask]) << 16) |
                             (channel(pixel, header[GreenMask]) << 8) |
                             channel(pixel, header[BlueMask]));
    }
  }
  return image;
}

}  // namespace ruitvlk::window_test
