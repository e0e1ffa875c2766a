// series.bin: every rule's counts after every sweep, for the user's own tools. Layout, all
// numbers little-endian: the 8 bytes "RVSERIE1", the rule count and the sweeps per rule N as
// 32-bit numbers, then for each rule in atlas.csv's order N records of two 16-bit numbers: the
// live inner cells and the inner cells that the sweep changed, of 10,000. The counts of sweep
// k (from 1) of rule i start at byte 16 + 4 * (i * N + k - 1).
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "tools/atlas/rule_series.h"

namespace ruitvlk::atlas {

inline constexpr int kSeriesHeaderBytes = 16;

class SeriesFile {
 public:
  // The reason when the file cannot be created.
  std::optional<std::string> open(const std::filesystem::path& path, int rules, long sweeps);
  ~SeriesFile();

  // Writes rule `index`'s counts at their place; safe from several threads at once.
  SeriesSink sinkFor(int index);
  // The first failure of a write so far.
  std::optional<std::string> failure();
  // The first failure of a write, or of closing the file.
  std::optional<std::string> close();

 private:
  void write(int index, long first, std::span<const SweepCounts> counts);

  std::filesystem::path path_;
  int descriptor_ = -1;
  long sweeps_ = 0;
  std::mutex failureMutex_;
  std::optional<std::string> failure_;
};

}  // namespace ruitvlk::atlas
