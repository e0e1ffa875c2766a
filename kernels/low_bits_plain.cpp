// Where the compiler vectorises the plain loop well enough itself.
#include "kernels/low_bits.h"

namespace ruitvlk {

void takeLowFourBits(const std::int16_t* cells, std::uint8_t* out, int count) {
  takeLowFourBitsPlain(cells, out, count);
}

}  // namespace ruitvlk
