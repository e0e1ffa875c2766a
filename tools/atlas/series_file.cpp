/*
 * Gives each rule a fixed region of one binary file, so that threads can deliver their chunks in
 * any order. open() must succeed before a sink is used, and a sink points back to its SeriesFile,
 * which must outlive it. A sink returns no error: the first failed write is kept as text for
 * failure() and close().
 */
#include "tools/atlas/series_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "runs/write_at.h"

namespace ruitvlk::atlas {

namespace {

// Shifting makes the byte order independent of the machine: 0x1234 in two bytes gives 0x34, then
// 0x12.
void putLittle(std::uint8_t* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

}  // namespace

std::optional<std::string> SeriesFile::open(const std::filesystem::path& path, int rules,
                                            long sweeps) {
  path_ = path;
  sweeps_ = sweeps;
  descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor_ < 0) {
    return "cannot create " + path.string() + ": " + std::strerror(errno);
  }
  std::uint8_t header[kSeriesHeaderBytes];
  std::memcpy(header, "RVSERIE1", 8);
  putLittle(header + 8, static_cast<std::uint32_t>(rules), 4);
  putLittle(header + 12, static_cast<std::uint32_t>(sweeps), 4);
  if (!writeAllAt(descriptor_, header, sizeof header, 0)) {
    return "cannot write " + path.string() + ": " + std::strerror(errno);
  }
  return std::nullopt;
}

SeriesFile::~SeriesFile() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

SeriesSink SeriesFile::sinkFor(int index) {
  return [this, index](long first, std::span<const SweepCounts> counts) {
    write(index, first, counts);
  };
}

void SeriesFile::write(int index, long first, std::span<const SweepCounts> counts) {
  // Counts past the last sweep have no place in the file.
  const long room = sweeps_ - (first - 1);
  // With 1500 sweeps, a chunk with first = 1025 has room for 476 counts. A negative room must
  // become 0 before it turns into an unsigned size.
  const std::size_t kept = std::min<std::size_t>(counts.size(), room > 0 ? room : 0);
  std::vector<std::uint8_t> bytes(kept * 4);
  for (std::size_t i = 0; i < kept; ++i) {
    putLittle(&bytes[4 * i], counts[i].live, 2);
    putLittle(&bytes[4 * i + 2], counts[i].changed, 2);
  }
  // Rules' regions never overlap, since kept ends at sweeps_; so only failure_ needs the lock.
  const off_t at = kSeriesHeaderBytes + 4 * (static_cast<off_t>(index) * sweeps_ + first - 1);
  if (!writeAllAt(descriptor_, bytes.data(), bytes.size(), at)) {
    const std::lock_guard lock(failureMutex_);
    if (!failure_) {
      failure_ = "cannot write " + path_.string() + ": " + std::strerror(errno);
    }
  }
}

std::optional<std::string> SeriesFile::failure() {
  const std::lock_guard lock(failureMutex_);
  return failure_;
}

std::optional<std::string> SeriesFile::close() {
  // Reads failure_ without the mutex, so the writers must be done by now.
  if (descriptor_ >= 0 && ::close(descriptor_) != 0 && !failure_) {
    failure_ = "cannot write " + path_.string() + ": " + std::strerror(errno);
  }
  // Given up even when closing failed, so that the destructor does not close it again.
  descriptor_ = -1;
  return failure_;
}

}  // namespace ruitvlk::atlas
