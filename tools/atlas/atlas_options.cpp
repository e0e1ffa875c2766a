/*
 * Parses the atlas tool's arguments into an AtlasOptions and prints its usage, both from one
 * table. Each table entry carries a function that checks a value and either stores it in the
 * options or returns a one-line refusal. Rules that span options, such as the required directory,
 * are checked after the whole line is parsed.
 */
#include "tools/atlas/atlas_options.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "command_line/option_table.h"
#include "session/clock_text.h"

namespace ruitvlk::atlas {
namespace {

constexpr std::string_view kDescription =
    "Runs all 4,096 rules (8 geval letters x 512 table settings) headless from start-up, each\n"
    "reached by its keys, and writes DIR/index.html (thumbnails, filters, replay commands),\n"
    "DIR/atlas.csv and DIR/thumbs/; --out DIR is required.\n"
    "Exit status: 0 when the atlas is written, 2 for a bad argument or directory, 130 when\n"
    "stopped.\n";

// The options, each written once: the parser and the usage text both read this table.
std::vector<CommandOption> optionTable(AtlasOptions& options) {
  using Refusal = std::optional<std::string>;
  // The functions keep a reference to `options`, so the object must outlive the table.
  return {
      {"--build", "1|2", "the services of ruitvlk (1, the default) or ruitvlk2 (2)",
       [&options](const std::string& value) -> Refusal {
         if (value != "1" && value != "2") {
           return "--build must be 1 or 2, not '" + value + "'";
         }
         // The check above leaves just "1" or "2", so subtracting '0' gives the number 1 or 2.
         options.settings.build = value[0] - '0';
         return std::nullopt;
       }},
      {"--clock", "HH:MM:SS.CC", "the time of day every run starts at (default 12:00:00.00)",
       [&options](const std::string& value) -> Refusal {
         // The parse serves as a check only; the settings keep the text as it was typed.
         if (!parseClock(value)) {
           return "--clock must be a time of day HH:MM:SS.CC, not '" + value + "'";
         }
         options.settings.clock = value;
         return std::nullopt;
       }},
      {"--sweeps", "N", "sweeps per rule, from 10 (default 1000)",
       [&options](const std::string& value) -> Refusal {
         // kMostKeys is the lower limit here, and kMostSweeps the upper one.
         return readWholeNumber<long>("--sweeps", value, kMostKeys, kMostSweeps,
                                      options.settings.sweeps);
       }},
      {"--jobs", "J", "threads, 1 to " + std::to_string(kMostJobs) + " (default: one per core)",
       [&options](const std::string& value) -> Refusal {
         return readWholeNumber("--jobs", value, 1, kMostJobs, options.jobs);
       }},
      {"--out", "DIR", "where the atlas goes: a new or empty directory, or an earlier atlas",
       [&options](const std::string& value) -> Refusal {
         // An empty name is refused here, so an empty outDir later can only mean that --out was
         // not given.
         if (value.empty()) {
           return std::string("--out needs a directory name");
         }
         options.outDir = value;
         return std::nullopt;
       }},
      helpOption(options.help),
      versionOption(options.version),
  };
}

}  // namespace

std::string atlasUsage() {
  // The table has to be bound to some options, so a throwaway object is made for it.
  AtlasOptions unused;
  return usageText("ruitvlk-atlas", kDescription, optionTable(unused));
}

std::variant<AtlasOptions, std::string> parseAtlasOptions(const std::vector<std::string>& args,
                                                          int defaultJobs) {
  AtlasOptions options;
  // Set before parsing, so that --jobs replaces it. The default is held to the same limits as the
  // option: 128 cores give 64 threads, and 0 gives 1.
  options.jobs = std::clamp(defaultJobs, 1, kMostJobs);
  if (auto refused = parseCommandLine(optionTable(options), args)) {
    return *refused;
  }
  // Returned before the check of --out, so that --help and --version work on their own.
  if (options.help || options.version) {
    return options;
  }
  if (options.outDir.empty()) {
    return std::string("--out DIR is required (see --help)");
  }
  return options;
}

}  // namespace ruitvlk::atlas
