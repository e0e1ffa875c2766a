/*
 * Builds the two-cell table by chaining two single-cell steps for every key pair.
 */
#include "engine/pair_lookup.h"

namespace ruitvlk {

PairLookup::PairLookup(const SweepLookup& single) {
  auto half = [&](unsigned firstKey, unsigned secondKey, bool behindLive) {
    const std::uint64_t firstStep = single.step(firstKey, SweepLookup::stepBehind(behindLive));
    // The first cell's step supplies the liveness behind the second, which secondKey leaves out.
    const std::uint64_t secondStep = single.step(secondKey, firstStep);
    auto byte = [](std::int16_t value) { return std::uint64_t{static_cast<std::uint8_t>(value)}; };
    // Without the mask, secondStep's higher bits would mix into the first cell's byte.
    return (secondStep & 63) | (byte(SweepLookup::value(firstStep)) << kFirstShift) |
           (byte(SweepLookup::value(secondStep)) << kSecondShift);
  };
  for (unsigned firstKey = 0; firstKey < SweepLookup::kKeyCount; ++firstKey) {
    for (unsigned secondKey = 0; secondKey < SweepLookup::kKeyCount; ++secondKey) {
      words_[pair(firstKey, secondKey)] =
          half(firstKey, secondKey, false) | (half(firstKey, secondKey, true) << 32);
    }
  }
}

}  // namespace ruitvlk
