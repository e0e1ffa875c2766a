#include "builds/clock.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>

#include "console/bit_cast.h"

namespace ruitvlk {
namespace {

// The exact product of a tick count and a 53-bit mantissa needs up to 85 bits.
__extension__ using Uint128 = unsigned __int128;

int bitLength(Uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high != 0) {
    return 64 + static_cast<int>(std::bit_width(high));
  }
  return static_cast<int>(std::bit_width(static_cast<std::uint64_t>(value)));
}

// value ~ mantissa * 2^dropped with mantissa < 2^bits, rounded to nearest, ties to even.
struct Rounded {
  std::uint64_t mantissa;
  int dropped;
};

Rounded roundToBits(Uint128 value, int bits) {
  const int length = bitLength(value);
  if (length <= bits) {
    return {static_cast<std::uint64_t>(value), 0};
  }
  int dropped = length - bits;
  Uint128 kept = value >> dropped;
  const Uint128 rest = value & ((Uint128{1} << dropped) - 1);
  const Uint128 half = Uint128{1} << (dropped - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) {
    ++kept;
  }
  if (bitLength(kept) > bits) {
    // Rounded up to the next power of two: its low bit is 0, so the shift is exact.
    kept >>= 1;
    ++dropped;
  }
  return {static_cast<std::uint64_t>(kept), dropped};
}

constexpr std::uint64_t kTickBits = bitCast<std::uint64_t>(kSecondsPerTick);
constexpr std::uint64_t kTickMantissa =
    (kTickBits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
constexpr int kTickExponent = static_cast<int>((kTickBits >> 52) & 0x7FF) - 1075;

}  // namespace

std::int64_t localMicrosecondsSinceMidnight() {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  using std::chrono::seconds;
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = duration_cast<microseconds>(now.time_since_epoch());
  // The browser build's time_t has 32 bits (until 2038); elsewhere it has 64.
  const auto wholeSeconds = static_cast<std::time_t>(duration_cast<seconds>(sinceEpoch).count());
  const auto fraction = sinceEpoch - duration_cast<microseconds>(seconds{wholeSeconds});
  std::tm local{};
  localtime_r(&wholeSeconds, &local);
  const std::int64_t secondsOfDay = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  return secondsOfDay * 1'000'000 + fraction.count();
}

float firstBuildClock(std::int64_t microseconds) {
  // Below 2^24, so the count is exact in single precision and one division rounds it.
  const auto hundredths = static_cast<float>(microseconds / 10'000);
  return hundredths / 100.0f;
}

std::uint32_t ticksSinceMidnight(std::int64_t microseconds) {
  // A whole day times 1193180 stays far below 2^63.
  const std::int64_t ticks = microseconds * 1'193'180 / (std::int64_t{65'536} * 1'000'000);
  return static_cast<std::uint32_t>(ticks % kTicksPerDay);
}

std::int64_t firstMicrosecondOfTicks(std::uint32_t ticks) {
  // The tick count grows with the time of day up to the day's last 2.1 ms, which read 0 again;
  // halving never looks there, as the last count begins 55 ms before them.
  std::int64_t low = 0;
  std::int64_t high = kMicrosecondsPerDay - 1;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (ticksSinceMidnight(middle) < ticks) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

ExtendedReal secondBuildClock(std::uint32_t ticks) {
  const Rounded product = roundToBits(Uint128{ticks} * kTickMantissa, 64);
  if (product.mantissa == 0) {
    return {};
  }
  const int normalise = 64 - static_cast<int>(std::bit_width(product.mantissa));
  return {product.mantissa << normalise, kTickExponent + product.dropped - normalise};
}

float roundToSingle(ExtendedReal value) {
  const Rounded single = roundToBits(value.mantissa, 24);
  return std::ldexp(static_cast<float>(single.mantissa), value.exponent + single.dropped);
}

}  // namespace ruitvlk
