/*
 * Converts between fixed-width text and microseconds since midnight; the text holds whole
 * hundredths, so a round trip loses whatever lies below 10,000 microseconds.
 */
#include "session/clock_text.h"

#include <charconv>
#include <cstdio>

namespace ruitvlk {

namespace {

// Two digits, no sign.
std::optional<unsigned> twoDigits(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so the end check is what refuses
  // "1x".
  if (text.size() != 2 || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> parseClock(std::string_view text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
    return std::nullopt;
  }
  const auto hours = twoDigits(text.substr(0, 2));
  const auto minutes = twoDigits(text.substr(3, 2));
  const auto seconds = twoDigits(text.substr(6, 2));
  const auto hundredths = twoDigits(text.substr(9, 2));
  if (!hours || !minutes || !seconds || !hundredths || *hours > 23 || *minutes > 59 ||
      *seconds > 59) {
    return std::nullopt;
  }
  // 21:40:05.27 is 78,005 seconds, or 7,800,527 hundredths, and gives 78,005,270,000 microseconds.
  // That exceeds 32 bits, hence the 64-bit hours that widen the whole sum.
  const std::int64_t total =
      ((std::int64_t{*hours} * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
  return total * 10000;
}

std::string clockText(std::int64_t microseconds) {
  const std::int64_t hundredths = microseconds / 10000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", static_cast<int>(hundredths / 360000),
                static_cast<int>(hundredths / 6000 % 60), static_cast<int>(hundredths / 100 % 60),
                static_cast<int>(hundredths % 100));
  return text;
}

}  // namespace ruitvlk
