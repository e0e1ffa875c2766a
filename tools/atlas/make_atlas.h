// The whole atlas from options to a finished directory: the rules run on the threads, the
// thumbnails, the table and the page written into a staging directory that takes the place of
// the output only once everything is in it.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "tools/atlas/atlas_options.h"
#include "tools/atlas/end_class.h"

namespace ruitvlk::atlas {

struct AtlasMade {
  enum class Outcome {
    Written,
    Refused,  // the output directory may not be written: nothing was run
    Stopped,
    Failed,
  };
  Outcome outcome = Outcome::Failed;
  std::string failure;               // for Refused and Failed: the one-line reason
  std::array<int, 4> classCounts{};  // by EndClass, for Written
  double seconds = 0;                // the time the rules took
};

// `stop` (set by a signal) ends the work early; nothing is left behind then. `progress` is
// called every few tenths of a second with the rules done.
AtlasMade makeAtlas(const AtlasOptions& options, std::atomic<bool>& stop,
                    const std::function<void(int done)>& progress);

}  // namespace ruitvlk::atlas
