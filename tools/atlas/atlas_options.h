// The atlas tool's command line: one table of options that both the parser and the usage
// text read, so that an option is written once.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "tools/atlas/rule_run.h"

namespace ruitvlk::atlas {

// More threads than this gain nothing (there are only 4,096 rules) and would only add memory.
inline constexpr int kMostJobs = 64;
// Runs of more sweeps than this take days.
inline constexpr long kMostSweeps = 1'000'000'000;

struct AtlasOptions {
  AtlasSettings settings;
  int jobs = 1;
  std::string outDir;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; `defaultJobs` is the number of cores. On a bad
// argument returns the one-line reason.
std::variant<AtlasOptions, std::string> parseAtlasOptions(const std::vector<std::string>& args,
                                                          int defaultJobs);

std::string atlasUsage();

}  // namespace ruitvlk::atlas
