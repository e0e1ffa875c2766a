/*
 * Checks that exactDecimal() writes a double's binary value in full, with no rounding and no
 * exponent, from ordinary numbers to both ends of the range.
 */
#include "console/exact_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ruitvlk {
namespace {

// The expansion always ends, since 2^-k is 5^k / 10^k and needs k decimals: 0.125 is 2^-3, or
// 125/1000.
TEST(ExactDecimal, WritesEveryDigitOfTheBinaryValue) {
  const struct {
    double value;
    std::string expected;
  } cases[] = {
      {0.0, "0"},
      {3.0, "3"},
      {0.125, "0.125"},
      {1e20, "100000000000000000000"},
      {0x1p64, "18446744073709551616"},
      {1099511627775.75, "1099511627775.75"},
      {0.1, "0.1000000000000000055511151231257827021181583404541015625"},
      {2.675, "2.67499999999999982236431605997495353221893310546875"},
      {double{0.99999994f}, "0.999999940395355224609375"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exactDecimal(c.value), c.expected) << c.value;
  }
}

TEST(ExactDecimal, ReachesTheEndsOfTheDoubleRange) {
  const std::string largest = exactDecimal(std::numeric_limits<double>::max());
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 20), "17976931348623157081");
  // The last 20 of the 309 digits, as 289 + 20 = 309.
  EXPECT_EQ(largest.substr(289), "50404026184124858368");

  // 2^-1074: 1074 decimals, the first non-zero one at place 324, the last a 5.
  const std::string smallest = exactDecimal(std::numeric_limits<double>::denorm_min());
  // An assertion that stops the test, because substr() below would throw on a shorter string and
  // back() needs a non-empty one.
  ASSERT_EQ(smallest.size(), 2u + 1074u);
  EXPECT_EQ(smallest.substr(0, 2), "0.");
  EXPECT_EQ(smallest.find_first_not_of('0', 2), 2u + 323u);
  EXPECT_EQ(smallest.substr(2 + 323, 17), "49406564584124654");
  EXPECT_EQ(smallest.back(), '5');
}

}  // namespace
}  // namespace ruitvlk
