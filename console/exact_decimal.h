// The exact decimal expansion of a double: every binary fraction has a finite one. Written
// with integer arithmetic alone, so that it needs no floating-point std::to_chars (the browser
// build's standard library has none) and reads the same with every library.
#pragma once

#include <string>

namespace ruitvlk {

// All the digits of a finite, non-negative value: the whole part, then a point and the
// fraction only when there is one ("3", "0.125", "0.1000000000000000055511151231257827...").
std::string exactDecimal(double magnitude);

}  // namespace ruitvlk
