/*
 * Turns finished runs into the atlas's thumbnails and its CSV table. A grid is encoded as an
 * indexed PNG once and the file is then copied for the other rules that ended in it, while the
 * table is built as one string for the caller to write. Both take a rule from its number through
 * ruleAt and spell its name with ruleName, so a table row and its picture agree. File functions
 * return a reason on failure and nothing on success.
 */
#include "tools/atlas/atlas_files.h"

#include <cstdio>
#include <vector>

#include "console/palette.h"
#include "pictures/png_writer.h"

namespace ruitvlk::atlas {

std::string thumbnailPath(const Rule& rule) {
  return std::string(kThumbnailFolder) + "/" + ruleName(rule) + ".png";
}

std::optional<std::string> writeThumbnail(const std::filesystem::path& file, const CellGrid& grid) {
  std::array<std::uint8_t, kGridSize * kGridSize> pixels;
  for (int row = 0; row < kGridSize; ++row) {
    for (int x = 0; x < kGridSize; ++x) {
      // Image rows run downward and grid rows upward: image row 0 takes y = 101, row 101 takes y =
      // 0. The cell's value itself is the palette index.
      pixels[row * kGridSize + x] = static_cast<std::uint8_t>(grid.at(x, kLastIndex - row));
    }
  }
  std::string error;
  if (!writeIndexedPng(file.string(), kGridSize, kGridSize, pixels, kStandardPalette, error)) {
    return error;
  }
  return std::nullopt;
}

std::optional<std::string> writeThumbnails(const std::filesystem::path& folder,
                                           std::span<const int> rules, const CellGrid& grid) {
  // `rules` must not be empty, as front() and subspan(1) both need a first element.
  const std::filesystem::path first = folder / thumbnailPath(ruleAt(rules.front()));
  if (auto failure = writeThumbnail(first, grid)) {
    return failure;
  }
  for (const int index : rules.subspan(1)) {
    const std::filesystem::path copy = folder / thumbnailPath(ruleAt(index));
    std::error_code error;
    // Without copy options an existing target is an error too, so `folder` must not already hold
    // these thumbnails.
    if (!std::filesystem::copy_file(first, copy, error)) {
      return "cannot write " + copy.string() + ": " + error.message();
    }
  }
  return std::nullopt;
}

std::string handKeys(const Rule& rule) {
  std::string keys;
  for (const KeyValue& key : keysFromStartUp(rule)) {
    keys += (keys.empty() ? "" : " ") + key;
  }
  return keys;
}

std::string tableText(const Summaries& summaries, const AtlasSettings& settings) {
  std::string text =
      "rule,case,on_entries,class,period,transient,changed_share,live_share,colours,"
      "hand_keys,replay_command,window_command\n";
  for (int index = 0; index < kRuleCount; ++index) {
    const Rule rule = ruleAt(index);
    const EndSummary& summary = summaries[index].summary;
    const auto& transient = summaries[index].transient;
    // Shares of the 10,000 inner cells: four decimals hold them exactly.
    char numbers[96];
    // The string made by to_string lives until snprintf returns, so its c_str() stays valid for
    // the call. 2,500 changed cells come out as 0.2500.
    std::snprintf(numbers, sizeof numbers, "%d,%s,%.4f,%.4f,%d", summary.period,
                  transient ? std::to_string(*transient).c_str() : "",
                  summary.changedCells / double{kInnerCellCount},
                  summary.liveCells / double{kInnerCellCount}, summary.colours);
    std::string command = replayCommand(rule, settings);
    std::string quoted;
    // Inside a quoted CSV field a quote is written twice, so that it doesn't end the field.
    for (char c : command) {
      quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    text += ruleName(rule) + "," + rule.geval + "," + onEntryDigits(rule) + "," +
            std::string(className(summary.endClass)) + "," + numbers + "," + handKeys(rule) +
            ",\"" + quoted + "\"," + windowCommand(rule, settings) + "\n";
  }
  return text;
}

}  // namespace ruitvlk::atlas
