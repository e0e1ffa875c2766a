// Reads and writes of bytes at a given place in a file, whole: pread and pwrite may move
// fewer than they were given, or be cut short by a signal, and the caller wants all or a
// failure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ruitvlk {

// Writes `size` bytes from `data` at `offset` of the open file `fd`. False, with errno set
// when the system gave a reason, when not all of them could be written.
bool writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset);
// Reads `size` bytes into `data` from `offset` of `fd`, as writeAllAt writes; a file that ends
// before them fails with errno 0.
bool readAllAt(int fd, void* data, std::size_t size, std::uint64_t offset);

}  // namespace ruitvlk
