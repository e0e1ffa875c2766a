/*
 * Turns screens handed in one at a time into an animated GIF, giflib encoding and stdio writing to
 * a staged file. create() must succeed first, then addFrame() runs once per screen, then finish()
 * once. The first addFrame() also writes the header, palette and loop extension; later ones
 * compare the new screen with previous_ and write just the rectangle that differs. A failure
 * reported through fail() sets broken_, after which addFrame() and finish() refuse, and the
 * destructor removes the staged file.
 */
#include "pictures/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/palette.h"
#include "pictures/new_file.h"

namespace ruitvlk {

namespace {

constexpr int kColourBits = 4;  // 16 colours

// Called by giflib for its output; UserData is the FILE that create() passed to EGifOpen.
// Returning the count really written lets giflib notice a short write.
int writeToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), file));
}

struct Rectangle {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The smallest rectangle that holds every pixel where the two screens differ; one pixel in
// the corner when they do not, so that the frame still takes its time.
Rectangle changedRectangle(const Framebuffer& before, const Framebuffer& after) {
  // The edges start inside out, so the first differing row replaces all four; a bottom still at -1
  // afterwards means that no row differed.
  int top = kScreenHeight;
  int bottom = -1;
  int left = kScreenWidth;
  int right = -1;
  for (int row = 0; row < kScreenHeight; ++row) {
    const std::uint8_t* a = &before.pixels[static_cast<std::size_t>(row) * kScreenWidth];
    const std::uint8_t* b = &after.pixels[static_cast<std::size_t>(row) * kScreenWidth];
    if (std::equal(a, a + kScreenWidth, b)) {
      continue;
    }
    top = std::min(top, row);
    bottom = row;
    const auto [firstA, firstB] = std::mismatch(a, a + kScreenWidth, b);
    left = std::min(left, static_cast<int>(firstA - a));
    // Needs no lower bound: equal rows were skipped above, so a differing pixel stops the scan at
    // column 0 at the latest.
    int last = kScreenWidth - 1;
    while (a[last] == b[last]) {
      --last;
    }
    right = std::max(right, last);
  }
  if (bottom < 0) {
    return {0, 0, 1, 1};
  }
  // Right and bottom are inclusive, hence the + 1: changes at (10, 5) and (12, 7) give left 10,
  // top 5, width 3, height 3.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

std::unique_ptr<GifAnimation> GifAnimation::create(const std::string& path, int delayHundredths,
                                                   std::string& error) {
  std::string reason;
  const std::optional<std::string> partial = createStagingFile(path, reason);
  if (!partial) {
    error = "cannot write " + path + ": " + reason;
    return nullptr;
  }
  std::FILE* file = std::fopen(partial->c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    // No object owns the staged file yet, so it is removed by hand here; after the constructor
    // below, the destructor does that.
    std::remove(partial->c_str());
    return nullptr;
  }
  // A delay of 0 becomes 1 and 70000 becomes 65535, the most that the GIF's 16-bit delay field
  // holds.
  std::unique_ptr<GifAnimation> animation(
      new GifAnimation(path, *partial, file, std::clamp(delayHundredths, 1, 65535)));
  int gifError = 0;
  animation->gif_ = EGifOpen(file, writeToFile, &gifError);
  if (animation->gif_ == nullptr) {
    error = "cannot write " + path + ": " + GifErrorString(gifError);
    return nullptr;
  }
  // Selects GIF89a, which the loop and delay extensions need; it must precede the screen
  // description, since the version is written with that.
  EGifSetGifVersion(animation->gif_, true);
  return animation;
}

// giflib closes first because it still writes its closing byte through file_. finish() nulls each
// pointer as it closes it, so nothing is closed twice.
GifAnimation::~GifAnimation() {
  if (gif_ != nullptr) {
    EGifCloseFile(gif_, nullptr);
  }
  if (file_ != nullptr) {
    std::fclose(file_);
  }
  if (!finished_) {
    std::remove(partial_.c_str());
  }
}

bool GifAnimation::fail(const std::string& why, std::string& error) {
  broken_ = true;
  error = "cannot write " + path_ + ": " + why;
  return false;
}

bool GifAnimation::addFrame(const Framebuffer& screen, std::string& error) {
  if (broken_) {
    return fail("an earlier frame failed", error);
  }
  if (frames_ == 0) {
    GifColorType colours[kColourCount];
    for (int i = 0; i < kColourCount; ++i) {
      colours[i] = {kStandardPalette[i].r, kStandardPalette[i].g, kStandardPalette[i].b};
    }
    ColorMapObject* palette = GifMakeMapObject(kColourCount, colours);
    const bool described =
        palette != nullptr &&
        EGifPutScreenDesc(gif_, kScreenWidth, kScreenHeight, kColourBits, 0, palette) == GIF_OK;
    // giflib made its own copy of the map for the screen description, so this one is freed whether
    // or not that succeeded.
    GifFreeMapObject(palette);
    // The application extension that makes viewers loop for ever (a loop count of 0).
    static const GifByteType kLoopName[] = "NETSCAPE2.0";
    static const GifByteType kLoopForEver[] = {1, 0, 0};
    // The || chain keeps the blocks in file order and stops at the first refusal. 11 is the length
    // of the name without its terminating zero.
    if (!described || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 11, kLoopName) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 3, kLoopForEver) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK) {
      return fail(GifErrorString(gif_->Error), error);
    }
  }
  // The first frame must cover the whole canvas. The comparison has to come before previous_ is
  // overwritten, or no change would ever be found.
  const Rectangle changed = frames_ == 0 ? Rectangle{0, 0, kScreenWidth, kScreenHeight}
                                         : changedRectangle(*previous_, screen);
  *previous_ = screen;

  GraphicsControlBlock control{};
  // Each frame stays on the canvas under the next one; without this the partial rectangles would
  // not add up to the full screen.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delayHundredths_;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, length, extension) != GIF_OK ||
      EGifPutImageDesc(gif_, changed.left, changed.top, changed.width, changed.height, false,
                       nullptr) != GIF_OK) {
    return fail(GifErrorString(gif_->Error), error);
  }
  // Exactly the rows and width announced in the image description must follow. With 640 pixels a
  // row, row 5 and left 10 start at index 3210.
  for (int row = changed.top; row < changed.top + changed.height; ++row) {
    GifPixelType* line =
        &previous_->pixels[static_cast<std::size_t>(row) * kScreenWidth + changed.left];
    if (EGifPutLine(gif_, line, changed.width) != GIF_OK) {
      return fail(GifErrorString(gif_->Error), error);
    }
  }
  // Asks the stream itself as well, for a write error that giflib's results did not pass on.
  if (std::ferror(file_) != 0) {
    return fail(std::strerror(errno), error);
  }
  ++frames_;
  return true;
}

bool GifAnimation::finish(std::string& error) {
  if (broken_ || frames_ == 0) {
    return fail(broken_ ? "an earlier frame failed" : "no frame to write", error);
  }
  int gifError = 0;
  const int closed = EGifCloseFile(gif_, &gifError);
  // Cleared before the result is looked at, so that the destructor does not close it again after a
  // failure.
  gif_ = nullptr;
  if (closed != GIF_OK) {
    return fail(GifErrorString(gifError), error);
  }
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  const int fileClosed = std::fclose(file_);
  file_ = nullptr;
  if (fileClosed != 0) {
    return fail(std::strerror(errno), error);
  }
  // Set only after both closes succeeded; from here on the destructor leaves the staged file for
  // the caller to move.
  finished_ = true;
  return true;
}

}  // namespace ruitvlk
