#pragma once
// file_clock::to_sys, which the web toolchain's libc++ 14 lacks: there the file clock counts from
// the same epoch as the system clock, so the conversion is a cast.
#include <chrono>

namespace platform::compat {

template <class Duration>
auto FileTimeToSys(const std::chrono::time_point<std::chrono::file_clock, Duration>& t) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
    return std::chrono::time_point<std::chrono::system_clock, Duration>(t.time_since_epoch());
#else
    return std::chrono::file_clock::to_sys(t);
#endif
}

}  // namespace platform::compat
