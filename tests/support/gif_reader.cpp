/*
 * Loads the whole file into giflib's memory, then copies what the tests need into an Animation, so
 * that the handle can be closed before returning. One Framebuffer is carried from image to image,
 * and each frame keeps a copy of it taken after its own rectangle is painted. A failure leaves the
 * result empty and puts the path and a reason in `error`.
 */
#include "tests/support/gif_reader.h"

#include <gif_lib.h>

#include <cstring>

namespace ruitvlk {

namespace {

bool isLoopForEver(const SavedImage& image) {
  // The mark spans two neighbouring blocks, a name and then its data, so the scan stops one short
  // of the end; with fewer than two blocks it finds nothing.
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& name = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    // The data is a 1 and then a 16-bit repeat count, low byte first. Only count 0 means without
    // end, so 3, 0 does not match.
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
        data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Animation> readAnimation(const std::string& path, std::string& error) {
  int gifError = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &gifError);
  if (gif == nullptr) {
    error = path + ": " + GifErrorString(gifError);
    return std::nullopt;
  }
  std::optional<Animation> animation;
  if (DGifSlurp(gif) != GIF_OK) {
    error = path + ": " + GifErrorString(gif->Error);
  } else if (gif->SWidth != kScreenWidth || gif->SHeight != kScreenHeight ||
             gif->SColorMap == nullptr) {
    error = path + ": not a 640 x 480 picture with a palette";
  } else {
    animation.emplace();
    animation->width = gif->SWidth;
    animation->height = gif->SHeight;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& colour = gif->SColorMap->Colors[i];
      animation->palette.push_back({colour.Red, colour.Green, colour.Blue});
    }
    Framebuffer picture;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      animation->loopsForEver = animation->loopsForEver || isLoopForEver(image);
      const GifImageDesc& desc = image.ImageDesc;
      for (int y = 0; y < desc.Height; ++y) {
        for (int x = 0; x < desc.Width; ++x) {
          picture.at(desc.Left + x, desc.Top + y) = image.RasterBits[y * desc.Width + x];
        }
      }
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      animation->frames.push_back(
          {picture, desc.Left, desc.Top, desc.Width, desc.Height, control.DelayTime});
    }
  }
  DGifCloseFile(gif, nullptr);
  return animation;
}

}  // namespace ruitvlk
