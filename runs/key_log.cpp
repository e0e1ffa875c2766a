#include "runs/key_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runs/write_at.h"

namespace ruitvlk::replay {
namespace {

// Events read from the file at a time: 4 kB.
constexpr std::size_t kReadBlock = 256;

static_assert(KeyLog::kRecordBytes == 16, "a record is 16 bytes, with no padding to fill");

KeyLog::Record recordOf(const ScriptedKey& key) {
  if (key.event.value.size() > KeyLog::kMaxValueBytes) {
    throw std::length_error("a key value of " + std::to_string(key.event.value.size()) +
                            " bytes is longer than a key log holds");
  }
  KeyLog::Record record{};
  record.pass = key.pass;
  record.kind = static_cast<std::uint8_t>(key.event.kind);
  record.moment = static_cast<std::uint8_t>(key.moment);
  record.valueSize = static_cast<std::uint8_t>(key.event.value.size());
  std::memcpy(record.value, key.event.value.data(), key.event.value.size());
  return record;
}

ScriptedKey keyOf(const KeyLog::Record& record) {
  return {static_cast<long>(record.pass),
          {static_cast<KeyEvent::Kind>(record.kind), KeyValue(record.value, record.valueSize)},
          static_cast<KeyMoment>(record.moment)};
}

}  // namespace

// A file that no other process can open or guess a name for, and that goes when the process
// does, whatever way it ends: made without a name where the system can, else named and
// removed at once by std::tmpfile, whose stream then keeps it (a duplicate of its descriptor
// would not: emscripten's file system opens the file again by its name for one).
void KeyLog::openFile() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') {
    folder = "/tmp";
  }
#ifdef O_TMPFILE
  // O_EXCL: it can never be given a name afterwards.
  fd_ = ::open(folder, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ >= 0) {
    return;
  }
#endif
  stream_ = std::tmpfile();
  if (stream_ != nullptr) {
    fd_ = ::fileno(stream_);
  }
}

KeyLog::KeyLog(std::size_t memoryBytes)
    : memoryRecords_(std::max<std::size_t>(1, memoryBytes / kRecordBytes)),
      nextSpillAt_(memoryRecords_ + 1) {}

KeyLog::~KeyLog() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
}

void KeyLog::push(const ScriptedKey& key) {
  const Record record = recordOf(key);
  const std::lock_guard lock(mutex_);
  // Grown by hand, so that the memory never goes past the budget's one record more.
  const std::size_t most = memoryRecords_ + 1;
  if (newest_.size() == newest_.capacity() && newest_.size() < most) {
    newest_.reserve(std::min(std::max<std::size_t>(16, 2 * newest_.size()), most));
  }
  newest_.push_back(record);
  if (newest_.size() >= nextSpillAt_) {
    spill();
  }
}

void KeyLog::spill() {
  if (fd_ < 0) {
    openFile();
  }
  const std::size_t count = newest_.size() - memoryRecords_ / 2;
  if (fd_ < 0 || !writeAllAt(fd_, newest_.data(), count * kRecordBytes, onFile_ * kRecordBytes)) {
    nextSpillAt_ = newest_.size() + memoryRecords_;
    return;
  }
  newest_.erase(newest_.begin(), newest_.begin() + static_cast<std::ptrdiff_t>(count));
  onFile_ += count;
  nextSpillAt_ = memoryRecords_ + 1;
}

std::size_t KeyLog::size() const {
  const std::lock_guard lock(mutex_);
  return sizeLocked();
}

void KeyLog::truncate(std::size_t count) {
  const std::lock_guard lock(mutex_);
  if (count >= onFile_) {
    newest_.resize(std::min(newest_.size(), count - onFile_));
    return;
  }
  // What lies on file past the new end is written over as the session goes on.
  newest_.clear();
  onFile_ = count;
}

void KeyLog::readRecords(std::size_t from, std::size_t count, std::vector<Record>& out) const {
  const std::size_t size = sizeLocked();
  const std::size_t n = from < size ? std::min(count, size - from) : 0;
  out.resize(n);
  const std::size_t fromFile = from < onFile_ ? std::min(n, onFile_ - from) : 0;
  if (fromFile > 0) {
    if (!readAllAt(fd_, out.data(), fromFile * kRecordBytes, from * kRecordBytes)) {
      throw KeyLogError(std::string("cannot read the session's keys back from their temporary "
                                    "file: ") +
                        (errno != 0 ? std::strerror(errno) : "it ends early"));
    }
  }
  if (n > fromFile) {
    const std::size_t inMemory = from + fromFile - onFile_;
    std::copy_n(newest_.begin() + static_cast<std::ptrdiff_t>(inMemory), n - fromFile,
                out.begin() + static_cast<std::ptrdiff_t>(fromFile));
  }
}

void KeyLog::forEach(std::size_t from, std::size_t to,
                     const std::function<void(const ScriptedKey&)>& each) const {
  const std::lock_guard lock(mutex_);
  std::vector<Record> block;
  for (std::size_t at = from; at < std::min(to, sizeLocked()); at += block.size()) {
    readRecords(at, std::min(kReadBlock, to - at), block);
    for (const Record& record : block) {
      each(keyOf(record));
    }
  }
}

std::vector<ScriptedKey> KeyLog::read(std::size_t from, std::size_t to) const {
  std::vector<ScriptedKey> keys;
  forEach(from, to, [&keys](const ScriptedKey& key) { keys.push_back(key); });
  return keys;
}

std::size_t KeyLog::memoryBytes() const {
  const std::lock_guard lock(mutex_);
  return newest_.capacity() * kRecordBytes;
}

std::uint64_t KeyLog::fileBytes() const {
  const std::lock_guard lock(mutex_);
  return std::uint64_t{onFile_} * kRecordBytes;
}

KeyLog::Reader::Reader(const KeyLog& log, std::size_t from)
    : log_(log), position_(std::min(from, log.size())) {}

const ScriptedKey* KeyLog::Reader::peek() {
  if (next_) {
    return &*next_;
  }
  if (position_ < blockStart_ || position_ >= blockStart_ + block_.size()) {
    blockStart_ = position_;
    const std::lock_guard lock(log_.mutex_);
    log_.readRecords(position_, kReadBlock, block_);
  }
  if (position_ >= blockStart_ + block_.size()) {
    return nullptr;
  }
  next_ = keyOf(block_[position_ - blockStart_]);
  return &*next_;
}

void KeyLog::Reader::advance() {
  if (peek() != nullptr) {
    ++position_;
    next_.reset();
  }
}

}  // namespace ruitvlk::replay
