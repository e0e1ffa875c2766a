// The bits of one value read as another type of the same size, as std::bit_cast does. The
// browser build's standard library predates std::bit_cast; both compilers have the builtin
// that it is made of, usable in constant expressions too.
#pragma once

#include <type_traits>

namespace ruitvlk {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

}  // namespace ruitvlk
