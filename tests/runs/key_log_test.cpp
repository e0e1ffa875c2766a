// The key log against a plain list of the same events: with a budget of a few events, nearly
// all of them lie in its temporary file, and every read, cut and push after a cut must give
// exactly what the list holds.
#include "runs/key_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/temp_directory.h"

namespace ruitvlk::replay {
namespace {

// Every kind of event, every moment, one- and two-byte key values.
ScriptedKey keyNumber(std::size_t i) {
  const KeyEvent events[] = {keyEvent("a"),  keyEvent(scanCodeKey(kScanPageDown)),
                             keyEvent("\r"), modifierEvent(),
                             breakEvent(),   closeEvent(),
                             keyEvent("+")};
  return {static_cast<long>(1 + i / 3), events[i % std::size(events)],
          static_cast<KeyMoment>(i % 4)};
}

void expectSameKeys(const std::vector<ScriptedKey>& got, const std::vector<ScriptedKey>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].pass, expected[i].pass) << "event " << i;
    ASSERT_EQ(got[i].moment, expected[i].moment) << "event " << i;
    ASSERT_EQ(got[i].event.kind, expected[i].event.kind) << "event " << i;
    ASSERT_EQ(got[i].event.value, expected[i].event.value) << "event " << i;
  }
}

// The events from `from` on, read as a run reads them.
std::vector<ScriptedKey> readerFrom(const KeyLog& log, std::size_t from) {
  std::vector<ScriptedKey> keys;
  KeyLog::Reader reader(log, from);
  while (const ScriptedKey* key = reader.peek()) {
    keys.push_back(*key);
    reader.advance();
  }
  EXPECT_EQ(reader.position(), log.size());
  return keys;
}

void expectLogHolds(const KeyLog& log, const std::vector<ScriptedKey>& expected) {
  ASSERT_EQ(log.size(), expected.size());
  expectSameKeys(log.read(0, log.size()), expected);
  // From within the file, at the seam and within memory; a reader's blocks are 256 events.
  for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{256},
                           expected.size() / 2, expected.size() - 2, expected.size()}) {
    SCOPED_TRACE(from);
    expectSameKeys(readerFrom(log, from),
                   {expected.begin() + static_cast<std::ptrdiff_t>(from), expected.end()});
  }
}

TEST(KeyLog, HoldsEveryEventInOrderPastItsMemoryThroughCutsAndNewEvents) {
  constexpr std::size_t kBudget = 5;  // events in memory
  KeyLog log(kBudget * KeyLog::kRecordBytes);
  std::vector<ScriptedKey> expected;
  for (std::size_t i = 0; i < 1000; ++i) {
    expected.push_back(keyNumber(i));
    log.push(expected.back());
    ASSERT_LE(log.memoryBytes(), (kBudget + 1) * KeyLog::kRecordBytes);
  }
  EXPECT_GE(log.fileBytes(), (1000 - kBudget) * KeyLog::kRecordBytes);
  expectLogHolds(log, expected);

  // A cut within memory, then deep within the file; each followed by new events, which must
  // take the place of the old ones on file.
  std::size_t next = 5000;
  for (std::size_t cut : {expected.size() - 2, std::size_t{300}, std::size_t{3}}) {
    SCOPED_TRACE(cut);
    log.truncate(cut);
    expected.resize(cut);
    expectSameKeys(log.read(0, log.size()), expected);
    for (int i = 0; i < 400; ++i) {
      expected.push_back(keyNumber(next++));
      log.push(expected.back());
    }
    expectLogHolds(log, expected);
  }
  log.truncate(0);
  EXPECT_EQ(log.size(), 0u);
  EXPECT_EQ(KeyLog::Reader(log, 0).peek(), nullptr);
}

TEST(KeyLog, ItsFileHasNoNameInTheTemporaryFolder) {
  const testing::TempDirectory folder("key-log");
  const char* was = std::getenv("TMPDIR");
  const std::string before = was != nullptr ? was : "";
  ::setenv("TMPDIR", folder.path().c_str(), 1);
  {
    KeyLog log(KeyLog::kRecordBytes);
    for (std::size_t i = 0; i < 100; ++i) {
      log.push(keyNumber(i));
    }
    EXPECT_GT(log.fileBytes(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  }
  if (was != nullptr) {
    ::setenv("TMPDIR", before.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST(KeyLog, AKeyValueLongerThanARecordHoldsIsRefused) {
  KeyLog log;
  EXPECT_THROW(log.push({1, keyEvent("abcdef")}), std::length_error);
  EXPECT_EQ(log.size(), 0u);
}

// The page reads the whole session on its own thread while the run pushes and a branch cuts:
// every read is a whole prefix of the events.
TEST(KeyLog, AReadOnAnotherThreadSeesAWholePrefixWhileTheRunPushesAndCuts) {
  KeyLog log(8 * KeyLog::kRecordBytes);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load()) {
      const std::vector<ScriptedKey> keys = log.read(0, SIZE_MAX);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(keys[i].pass, keyNumber(i).pass) << "event " << i;
        ASSERT_EQ(keys[i].event.value, keyNumber(i).event.value) << "event " << i;
      }
    }
  });
  for (int round = 0; round < 20; ++round) {
    for (std::size_t i = log.size(); i < 300; ++i) {
      log.push(keyNumber(i));
    }
    log.truncate(static_cast<std::size_t>(round) * 7);
  }
  done = true;
  reader.join();
}

}  // namespace
}  // namespace ruitvlk::replay
