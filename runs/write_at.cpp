#include "runs/write_at.h"

#include <unistd.h>

#include <cerrno>

namespace ruitvlk {

namespace {

// Moves all `size` bytes with `move` (pread or pwrite) from `offset` on; `endErrno` is what a
// move of nothing leaves in errno.
template <class Move, class Bytes>
bool moveAllAt(Move move, int fd, Bytes* bytes, std::size_t size, std::uint64_t offset,
               int endErrno) {
  while (size > 0) {
    const ssize_t moved = move(fd, bytes, size, static_cast<off_t>(offset));
    if (moved < 0 && errno == EINTR) {
      continue;
    }
    if (moved <= 0) {
      if (moved == 0) {
        errno = endErrno;
      }
      return false;
    }
    bytes += moved;
    size -= static_cast<std::size_t>(moved);
    offset += static_cast<std::uint64_t>(moved);
  }
  return true;
}

}  // namespace

bool writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  // A file that takes nothing more says nothing; the disk is the likely reason.
  return moveAllAt(::pwrite, fd, static_cast<const unsigned char*>(data), size, offset, ENOSPC);
}

bool readAllAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
  return moveAllAt(::pread, fd, static_cast<unsigned char*>(data), size, offset, 0);
}

}  // namespace ruitvlk
