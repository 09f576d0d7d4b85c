#pragma once
// The bits of one type read as another, as std::bit_cast does, for libraries that lack it
// (the web build's).
#include <bit>
#include <cstring>
#include <type_traits>

namespace gyre {

/// The bits of `from` as a `To` of the same size.
template <class To, class From> To bit_cast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

} // namespace gyre
