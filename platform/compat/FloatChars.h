#pragma once
// Floating point text conversions built on the C library, for a C++ library without them (see
// LibcxxCompat.h). Only the web build uses these.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace qt_compat {

inline std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

inline bool RoundTrips(const char* text, double value, int maxDigits) {
    if (maxDigits <= 9) return std::strtof(text, nullptr) == static_cast<float>(value);
    return std::strtod(text, nullptr) == value;
}

// The shortest digits that read back as `value`, then the shorter of the fixed and the scientific
// spelling of them (fixed when equal), as std::to_chars(first, last, value) does.
inline std::to_chars_result ShortestChars(char* first, char* last, double value, int maxDigits) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
    if (value == 0) return Copy(first, last, std::signbit(value) ? "-0" : "0");
    char buf[64];
    int digits = 1;
    for (; digits < maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        if (RoundTrips(buf, value, maxDigits)) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    // buf: [-]d[.ddd]e(+|-)xx
    std::string text(buf);
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string ds;
    for (char c : mantissa)
        if (c != '.') ds += c;
    while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
    std::string sci = ds.substr(0, 1);
    if (ds.size() > 1) sci += "." + ds.substr(1);
    char ex[16];
    std::snprintf(ex, sizeof ex, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += ex;
    std::string fixed;
    const int n = static_cast<int>(ds.size());
    if (exponent >= n - 1) {
        // A whole number in fixed form is written exactly, every digit of it (not zero-padded).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = ds.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                ds.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + ds;
    }
    const std::string& best = fixed.size() <= sci.size() ? fixed : sci;
    return Copy(first, last, (negative ? "-" : "") + best);
}

inline std::to_chars_result PrintfChars(char* first, char* last, double value, std::chars_format fmt,
                                        int precision) {
    const char* conv = fmt == std::chars_format::fixed        ? "f"
                       : fmt == std::chars_format::scientific ? "e"
                       : fmt == std::chars_format::hex        ? "a"
                                                              : "g";
    char format[8];
    std::snprintf(format, sizeof format, "%%.*%s", conv);
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, format, precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buf)) return {last, std::errc::value_too_large};
    return Copy(first, last, std::string(buf, static_cast<size_t>(n)));
}

// strtod on a copy, refusing what from_chars refuses: leading space, a plus sign, a hex prefix.
template <class T>
std::from_chars_result ParseChars(const char* first, const char* last, T& value, std::chars_format) {
    std::string text(first, last);
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= sign ||
        !(std::isdigit(static_cast<unsigned char>(text[sign])) || text[sign] == '.' || text[sign] == 'i' ||
          text[sign] == 'I' || text[sign] == 'n' || text[sign] == 'N'))
        return {first, std::errc::invalid_argument};
    // "0x1p3" reads as the "0" before the x.
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace qt_compat
