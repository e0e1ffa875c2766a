#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "console/exact_decimal.h"
#include "console/screen.h"

namespace ruitvlk {

namespace {

// Adds one unit in the last place of a string of decimal digits and one point.
void roundUp(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it == '.') {
      continue;
    }
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Below this magnitude, and with at most kMaxExactDecimals decimals, a value is rounded with
// integer arithmetic alone: its 53-bit mantissa times 10^decimals still fits in 64 bits.
constexpr double kIntegerRoundingLimit = 0x1p40;
constexpr int kMaxExactDecimals = 3;

// The magnitude times 10^decimals, rounded to an integer with a half going up, worked out
// exactly: magnitude = mantissa * 2^-shift, so the result is
// (mantissa * 10^decimals + 2^(shift - 1)) >> shift.
std::uint64_t scaledAndRounded(double magnitude, int decimals) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  std::uint64_t scaled = mantissa;
  for (int i = 0; i < decimals; ++i) {
    scaled *= 10;
  }
  const int shift = 53 - exponent;  // at least 13 below the limit
  if (shift >= 64) {
    return 0;  // scaled < 2^63 <= 2^(shift - 1): less than one half
  }
  return (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
}

// What roundedNumber gives for the values scaledAndRounded covers, without building the
// exact expansion: the common case, and the one the control panel shows on every pass.
std::string roundedSmallNumber(double value, int decimals) {
  std::uint64_t unitsInLastPlace = scaledAndRounded(std::fabs(value), decimals);
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) {
    scale *= 10;
  }
  char text[32];
  char* end = text;
  if (std::signbit(value) && unitsInLastPlace != 0) {
    *end++ = '-';
  }
  end = std::to_chars(end, text + sizeof text, unitsInLastPlace / scale).ptr;
  if (decimals > 0) {
    *end++ = '.';
    unitsInLastPlace %= scale;
    for (std::uint64_t digit = scale / 10; digit > 0; digit /= 10) {
      *end++ = static_cast<char>('0' + unitsInLastPlace / digit % 10);
    }
  }
  return std::string(text, end);
}

// The value rounded on its exact decimal expansion to the given decimals, a half away from
// zero, with a leading "-" when it is negative and does not round to zero.
std::string roundedNumber(double value, int decimals) {
  const double magnitude = std::fabs(value);
  if (magnitude < kIntegerRoundingLimit && decimals <= kMaxExactDecimals) {
    return roundedSmallNumber(value, decimals);
  }
  // The exact expansion, with zeros up to the wanted decimals, then cut after them: the first
  // digit cut off alone says whether the rest is at least one half.
  std::string digits = exactDecimal(magnitude);
  if (decimals > 0) {
    if (digits.find('.') == std::string::npos) {
      digits += '.';
    }
    const std::size_t fraction = digits.size() - digits.find('.') - 1;
    if (fraction < static_cast<std::size_t>(decimals)) {
      digits.append(static_cast<std::size_t>(decimals) - fraction, '0');
    }
  }
  const std::size_t point = digits.find('.');
  if (point != std::string::npos) {
    const std::size_t cut = decimals == 0 ? point : point + 1 + decimals;
    const std::size_t firstDropped = decimals == 0 ? point + 1 : cut;
    const bool halfOrMore = firstDropped < digits.size() && digits[firstDropped] >= '5';
    digits.resize(cut);
    if (halfOrMore) {
      roundUp(digits);
    }
  }
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  if (std::signbit(value) && !zero) {
    digits.insert(digits.begin(), '-');
  }
  return digits;
}

void appendNumber(std::string& out, double value, int whole, int decimals) {
  if (!std::isfinite(value)) {
    // No digits at all: shown as too wide for any field.
    out += value > 0 ? "%inf" : value < 0 ? "%-inf" : "%nan";
    return;
  }
  const std::string number = roundedNumber(value, decimals);
  const int numberWhole = static_cast<int>(std::min(number.find('.'), number.size()));
  if (numberWhole > whole) {
    out += '%';
  } else {
    out.append(static_cast<std::size_t>(whole - numberWhole), ' ');
  }
  out += number;
}

}  // namespace

std::string formatField(std::string_view pattern, std::span<const FormatItem> items) {
  std::string out;
  std::size_t next = 0;
  const auto nextItem = [&]() -> const FormatItem* {
    return next < items.size() ? &items[next++] : nullptr;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '&') {
      const FormatItem* item = nextItem();
      if (const auto* text = item ? std::get_if<std::string_view>(item) : nullptr) {
        out += *text;
      }
      continue;
    }
    if (pattern[i] != '#') {
      out += pattern[i];
      continue;
    }
    const std::size_t start = i;
    while (i + 1 < pattern.size() && pattern[i + 1] == '#') {
      ++i;
    }
    const int whole = static_cast<int>(i - start + 1);
    int decimals = 0;
    if (i + 2 < pattern.size() && pattern[i + 1] == '.' && pattern[i + 2] == '#') {
      ++i;
      while (i + 1 < pattern.size() && pattern[i + 1] == '#') {
        ++i;
        ++decimals;
      }
    }
    const FormatItem* item = nextItem();
    if (const auto* number = item ? std::get_if<double>(item) : nullptr) {
      appendNumber(out, *number, whole, decimals);
    } else {
      out.append(static_cast<std::size_t>(whole + (decimals > 0 ? decimals + 1 : 0)), ' ');
    }
  }
  return out;
}

}  // namespace ruitvlk
