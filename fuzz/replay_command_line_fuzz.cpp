// Fuzzes the replay tool's command line: the bytes, split at zero bytes, are its arguments.
// A command line is refused with one printable line or gives options that hold together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "builds/clock.h"
#include "fuzz/fuzz_checks.h"
#include "runs/replay_options.h"

namespace {

constexpr const char* kTarget = "replay command line";

void checkOptions(const ruitvlk::replay::ReplayOptions& options) {
  using ruitvlk::broken;
  // --help and --version print their text and end: nothing of the run is looked at.
  if (options.help || options.version) {
    return;
  }
  if (options.build != 1 && options.build != 2) {
    broken(kTarget, "a build other than 1 and 2");
  }
  if (options.passes < 1) {
    broken(kTarget, "fewer than one pass");
  }
  if (options.ticks && (*options.ticks >= ruitvlk::kTicksPerDay || options.build != 2 ||
                        options.clockMicroseconds)) {
    broken(kTarget, "ticks out of the day, for the first build, or beside a clock");
  }
  if (options.clockMicroseconds && (*options.clockMicroseconds < 0 ||
                                    *options.clockMicroseconds >= ruitvlk::kMicrosecondsPerDay ||
                                    *options.clockMicroseconds % 10'000 != 0)) {
    broken(kTarget, "a clock that is not a time of day in whole hundredths");
  }
  for (const auto& key : options.keys) {
    if (key.pass < 1) {
      broken(kTarget, "a key for a pass before the first");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const auto parsed = ruitvlk::replay::parseReplayOptions(args);
  if (const auto* refusal = std::get_if<std::string>(&parsed)) {
    ruitvlk::checkRefusal(kTarget, *refusal);
  } else {
    checkOptions(std::get<ruitvlk::replay::ReplayOptions>(parsed));
  }
  return 0;
}
