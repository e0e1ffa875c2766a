#include "tools/atlas/atlas_options.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "tools/replay/replay_options.h"

namespace ruitvlk::atlas {
namespace {

std::optional<long> wholeNumber(const std::string& text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Sets the option from its value; returns the reason when the value is not good.
using Setter = std::optional<std::string> (*)(AtlasOptions&, const std::string&);

struct OptionSpec {
  const char* name;
  const char* value;  // its placeholder in the usage text
  const char* help;
  Setter set;
};

const OptionSpec kOptions[] = {
    {"--build", "1|2", "the services of ruitvlk (1, the default) or ruitvlk2 (2)",
     [](AtlasOptions& options, const std::string& value) -> std::optional<std::string> {
       if (value != "1" && value != "2") {
         return "--build must be 1 or 2, not '" + value + "'";
       }
       options.settings.build = value[0] - '0';
       return std::nullopt;
     }},
    {"--clock", "HH:MM:SS.CC", "the time of day every run starts at (default 12:00:00.00)",
     [](AtlasOptions& options, const std::string& value) -> std::optional<std::string> {
       if (!replay::parseClock(value)) {
         return "--clock must be a time of day HH:MM:SS.CC, not '" + value + "'";
       }
       options.settings.clock = value;
       return std::nullopt;
     }},
    {"--sweeps", "N", "sweeps per rule, from 10 (default 1000)",
     [](AtlasOptions& options, const std::string& value) -> std::optional<std::string> {
       const auto sweeps = wholeNumber(value);
       if (!sweeps || *sweeps < kMostKeys || *sweeps > kMostSweeps) {
         return "--sweeps must be a whole number from " + std::to_string(kMostKeys) + " to " +
                std::to_string(kMostSweeps) + ", not '" + value + "'";
       }
       options.settings.sweeps = *sweeps;
       return std::nullopt;
     }},
    {"--jobs", "J", "threads, 1 to 64 (default: one per core)",
     [](AtlasOptions& options, const std::string& value) -> std::optional<std::string> {
       const auto jobs = wholeNumber(value);
       if (!jobs || *jobs < 1 || *jobs > kMostJobs) {
         return "--jobs must be a whole number from 1 to " + std::to_string(kMostJobs) + ", not '" +
                value + "'";
       }
       options.jobs = static_cast<int>(*jobs);
       return std::nullopt;
     }},
    {"--out", "DIR", "where the atlas goes: a new or empty directory, or an earlier atlas",
     [](AtlasOptions& options, const std::string& value) -> std::optional<std::string> {
       if (value.empty()) {
         return std::string("--out needs a directory name");
       }
       options.outDir = value;
       return std::nullopt;
     }},
};

}  // namespace

std::string atlasUsage() {
  std::string usage = "usage: ruitvlk-atlas";
  for (const OptionSpec& option : kOptions) {
    const bool required = std::string_view(option.name) == "--out";
    usage += std::string(required ? " " : " [") + option.name + " " + option.value +
             (required ? "" : "]");
  }
  usage +=
      "\nRuns all 4,096 rules (8 case letters x 512 table settings) headless from start-up, each\n"
      "reached by its keys, and writes DIR/index.html (thumbnails, filters, replay commands),\n"
      "DIR/atlas.csv and DIR/thumbs/.\n";
  for (const OptionSpec& option : kOptions) {
    std::string left = std::string("  ") + option.name + " " + option.value;
    left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
    usage += left + option.help + "\n";
  }
  usage += "  --help              this text\n";
  return usage;
}

std::variant<AtlasOptions, std::string> parseAtlasOptions(const std::vector<std::string>& args,
                                                          int defaultJobs) {
  AtlasOptions options;
  options.jobs = std::clamp(defaultJobs, 1, kMostJobs);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help") {
      options.help = true;
      return options;
    }
    const auto* spec =
        std::find_if(std::begin(kOptions), std::end(kOptions),
                     [&](const OptionSpec& option) { return args[i] == option.name; });
    if (spec == std::end(kOptions)) {
      return "unknown option '" + args[i] + "' (see --help)";
    }
    if (i + 1 >= args.size()) {
      return args[i] + " needs a value";
    }
    if (auto error = spec->set(options, args[++i])) {
      return *error;
    }
  }
  if (options.outDir.empty()) {
    return std::string("--out DIR is required (see --help)");
  }
  return options;
}

}  // namespace ruitvlk::atlas
