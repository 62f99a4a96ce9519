#pragma once
// What the web toolchain's C++ library (libc++ 14) does not have yet and the game uses: floating
// point to_chars / from_chars and bit_cast. The web build force-includes this header into every
// file; with a library that has them (GCC's, a newer libc++) it adds nothing. The results match the
// standard ones: shortest round-trip text, fixed or scientific whichever is shorter.
#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>
#if __has_include(<bit>)
#include <bit>
#endif

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include "platform/compat/FloatChars.h"
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
    return qt_compat::ShortestChars(first, last, value, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return qt_compat::ShortestChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return qt_compat::PrintfChars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return qt_compat::PrintfChars(first, last, static_cast<double>(value), fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return qt_compat::ParseChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return qt_compat::ParseChars(first, last, value, fmt);
}
}  // namespace std
#endif
