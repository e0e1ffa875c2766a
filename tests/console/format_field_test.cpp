#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "console/screen.h"

namespace ruitvlk {
namespace {

struct FormatCase {
  std::string_view pattern;
  std::vector<FormatItem> items;
  std::string_view expected;
};

TEST(FormatField, RoundsOnTheExactValueAlignsAndFlagsOverflow) {
  const FormatCase cases[] = {
      {"  #.## ", {0.5}, "  0.50 "},
      {"  #.## ", {0.004}, "  0.00 "},
      // Exact halves round up, not to even.
      {"  #.## ", {0.125}, "  0.13 "},
      {"##", {2.5}, " 3"},
      {"  #.## ", {double{0.99999994f}}, "  1.00 "},
      {"  #.## ", {1.0}, "  1.00 "},
      // Just below a half in binary, although a product like 0.015 * 100 comes out as 1.5.
      {"  #.## ", {double{0.005f}}, "  0.00 "},
      {"#.##", {0.015}, "0.01"},
      {"#.##", {1e-300}, "0.00"},
      {"  #  &", {3.0, "Off"}, "  3  Off"},
      {"  #  &", {2.0, " On"}, "  2   On"},
      {"###.#", {99.96}, "100.0"},
      // Too wide: written in full after a "%", also when only the rounding makes it so.
      {"#.##", {12.5}, "%12.50"},
      {"#.#", {9.96}, "%10.0"},
      {"#", {1e20}, "%100000000000000000000"},
      {"#.##", {-std::numeric_limits<double>::infinity()}, "%-inf"},
      // Negatives: halves away from zero, the sign takes a digit position, no "-0".
      {"##.#", {-1.25}, "-1.3"},
      {"#.#", {-1.25}, "%-1.3"},
      {"#.#", {-0.04}, "0.0"},
      // A point is part of a field only between two "#".
      {"(#). .#", {7.0, 8.0}, "(7). .8"},
      // Missing items leave the field's width blank; extra items are ignored.
      {"[#.##|&]", {}, "[    |]"},
      {"[#.##|&]", {"x", 1.0}, "[    |]"},
      {"# ", {1.0, 2.0}, "1 "},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatField(c.pattern, c.items), c.expected) << "pattern \"" << c.pattern << '"';
  }
}

// Small numbers with few decimals are rounded by integer arithmetic on the binary value, the
// rest by its decimal expansion; both must cut at the same place.
TEST(FormatField, RoundsSmallAndLargeNumbersAlikeOnTheirBinaryValue) {
  const FormatCase cases[] = {
      // 2.675 and 1.005 lie just below a half in binary, 0.0005 just above.
      {"#.##", {2.675}, "2.67"},
      {"#.##", {1.005}, "1.00"},
      {"#.###", {0.0005}, "0.001"},
      {"#.###", {-0.0004}, "0.000"},
      {"#.##", {4.9406564584124654e-324}, "0.00"},
      // The largest magnitudes rounded with integers, and the first ones that are not.
      {"#############", {1099511627775.5}, "1099511627776"},
      {"#############.#", {1099511627775.75}, "1099511627775.8"},
      {"#############", {1099511627776.0}, "1099511627776"},
      {"#############", {1099511627777.5}, "1099511627778"},
      // Four decimals are past the integer rounding: 0.00005 is just above a half.
      {"#.####", {0.00005}, "0.0001"},
      {"#.###", {0.0625}, "0.063"},
      {"#.####", {0.03125}, "0.0313"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatField(c.pattern, c.items), c.expected) << "pattern \"" << c.pattern << '"';
  }
}

}  // namespace
}  // namespace ruitvlk
