// The key events of a session in the order the keyboard takes them, in bounded memory: the
// newest within a fixed budget, every older one in an unnamed temporary file as a record of
// fixed size, so that event i lies at a known offset however long the session. Read back a
// stretch at a time, for the catch-ups of a time line and the rewriting of a session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "session/key_tokens.h"

namespace ruitvlk::replay {

// The temporary file could not be read back: the keys it holds are lost to this run.
class KeyLogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyLog {
 public:
  // One event on file or in memory.
  struct Record {
    std::int64_t pass;
    std::uint8_t kind;
    std::uint8_t moment;
    std::uint8_t valueSize;
    char value[5];
  };
  static constexpr std::size_t kRecordBytes = sizeof(Record);
  // The longest key value a record holds; no key source makes one of more than two bytes.
  static constexpr std::size_t kMaxValueBytes = sizeof(Record::value);
  // 65,536 events: about half an hour of keys at 30 a second.
  static constexpr std::size_t kDefaultMemoryBytes = std::size_t{1} << 20;

  // The newest events are kept in at most `memoryBytes` (one event at least).
  explicit KeyLog(std::size_t memoryBytes = kDefaultMemoryBytes);
  ~KeyLog();
  KeyLog(const KeyLog&) = delete;
  KeyLog& operator=(const KeyLog&) = delete;

  // Appends one event, after all the others in taking order. std::length_error for a key
  // value longer than kMaxValueBytes. Should the temporary file not take the older events
  // (a full disk), they stay in memory until a later try succeeds.
  void push(const ScriptedKey& key);
  std::size_t size() const;
  // Forgets every event from the `count`th on.
  void truncate(std::size_t count);

  // Hands events `from` to `to` (at most size()), or all, to `each` in order, the log standing
  // still meanwhile, so that another thread may read while the run pushes. KeyLogError when the
  // temporary file cannot be read back.
  void forEach(std::size_t from, std::size_t to,
               const std::function<void(const ScriptedKey&)>& each) const;
  void forEach(const std::function<void(const ScriptedKey&)>& each) const {
    forEach(0, SIZE_MAX, each);
  }
  // Events `from` to `to` as a list: for a stretch, not for a long session's whole.
  std::vector<ScriptedKey> read(std::size_t from, std::size_t to) const;

  // The memory the events kept in memory take, and the bytes on file.
  std::size_t memoryBytes() const;
  std::uint64_t fileBytes() const;

  // Reads the events in order from one of them on, a block of records at a time.
  class Reader {
   public:
    // From event `from`, or from the end when there are fewer.
    Reader(const KeyLog& log, std::size_t from);
    // The next event, or nothing past the last one.
    const ScriptedKey* peek();
    void advance();
    // How many events come before the next one.
    std::size_t position() const { return position_; }

   private:
    const KeyLog& log_;
    std::size_t position_;
    std::vector<Record> block_;
    std::size_t blockStart_ = 0;
    std::optional<ScriptedKey> next_;
  };

 private:
  std::size_t sizeLocked() const { return onFile_ + newest_.size(); }
  // Makes the temporary file, or leaves fd_ at -1 when it cannot.
  void openFile();
  // Moves the older half of the events in memory to the file.
  void spill();
  // Records `from` on of the `count` wanted into `out`, from the file and from memory.
  void readRecords(std::size_t from, std::size_t count, std::vector<Record>& out) const;

  mutable std::mutex mutex_;
  std::size_t memoryRecords_;
  // Events onFile_ and on, oldest first.
  std::vector<Record> newest_;
  std::size_t onFile_ = 0;
  // After a failed spill, the next try waits until this many events are in memory.
  std::size_t nextSpillAt_;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;  // when std::tmpfile made the file
};

}  // namespace ruitvlk::replay
