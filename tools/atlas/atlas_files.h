// What the atlas writes besides its page: a thumbnail per rule and the table of all rules.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/atlas/end_class.h"
#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {

// The names that an atlas directory holds, and nothing else.
inline constexpr std::string_view kPageName = "index.html";
inline constexpr std::string_view kTableName = "atlas.csv";
inline constexpr std::string_view kThumbnailFolder = "thumbs";
inline constexpr std::string_view kSeriesName = "series.bin";
inline constexpr std::array<std::string_view, 4> kAtlasNames{kPageName, kTableName,
                                                             kThumbnailFolder, kSeriesName};

// thumbs/NAME.png, relative to the atlas directory.
std::string thumbnailPath(const Rule& rule);

// The whole 102 x 102 grid, border included, one pixel per cell in the program's colours and
// turned as the program shows it (y grows upward). Returns the reason of a failure.
std::optional<std::string> writeThumbnail(const std::filesystem::path& file, const CellGrid& grid);

// The same thumbnail of each of `rules`, which share one grid, under `folder` (the atlas
// directory): encoded once and copied.
std::optional<std::string> writeThumbnails(const std::filesystem::path& folder,
                                           std::span<const int> rules, const CellGrid& grid);

// The keys that reach the rule by hand from start-up, separated by spaces; empty for the
// start-up rule.
std::string handKeys(const Rule& rule);

// What the table and the page show of a rule.
struct RuleFacts {
  EndSummary summary;
  std::optional<long> transient;
  RuleCurves curves;
};

// The facts of all rules, by rule number.
using Summaries = std::array<RuleFacts, kRuleCount>;

// One line per rule after a header: rule, case, on_entries, class, period, transient (empty
// for an active rule), changed_share, live_share, colours, hand_keys, replay_command,
// window_command.
std::string tableText(const Summaries& summaries, const AtlasSettings& settings);

}  // namespace ruitvlk::atlas
