#include "console/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ruitvlk {
namespace {

// A non-negative integer in base 10^9, least significant limb first: a double's whole part
// has at most 309 digits and mantissa * 5^1074 at most 1,100, a few dozen limbs either way.
class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint64_t value) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
      value /= kBase;
    } while (value != 0);
  }

  // Multiplies by factor^count, in steps whose product stays below 2^64.
  void multiplyByPower(std::uint32_t factor, int count) {
    for (int i = 0; i < count; ++i) {
      std::uint64_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kBase);
        carry = product / kBase;
      }
      while (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
        carry /= kBase;
      }
    }
  }

  // The decimal digits, at least `width` of them (zeros in front).
  std::string digits(std::size_t width) const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text.append(kLimbDigits - part.size(), '0');
      text += part;
    }
    if (text.size() < width) {
      text.insert(0, width - text.size(), '0');
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  static constexpr std::size_t kLimbDigits = 9;
  std::vector<std::uint32_t> limbs_;
};

}  // namespace

std::string exactDecimal(double magnitude) {
  if (magnitude == 0) {
    return "0";
  }
  // magnitude = mantissa * 2^exponent with a 53-bit integer mantissa.
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  while (exponent < 0 && (mantissa & 1) == 0) {
    mantissa >>= 1;
    ++exponent;
  }
  if (exponent >= 0) {
    DecimalInteger whole(mantissa);
    whole.multiplyByPower(2, exponent);
    return whole.digits(1);
  }
  // mantissa / 2^places = whole + rest / 2^places, and rest / 2^places = rest * 5^places /
  // 10^places: exactly `places` decimals, the last one not zero since rest is odd.
  const int places = -exponent;
  const std::uint64_t whole = places < 64 ? mantissa >> places : 0;
  const std::uint64_t rest = places < 64 ? mantissa & ((std::uint64_t{1} << places) - 1) : mantissa;
  DecimalInteger decimals(rest);
  decimals.multiplyByPower(5, places);
  return std::to_string(whole) + '.' + decimals.digits(static_cast<std::size_t>(places));
}

}  // namespace ruitvlk
