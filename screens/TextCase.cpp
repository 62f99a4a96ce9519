/*
 * Converts UTF-8 text to upper case one code point at a time: decode, map, encode again. The
 * mapping is one to one and independent of language, so a letter whose capital would be two
 * letters, such as the German sharp s, stays as it is. Decode moves the read position only on
 * success, which lets ToUpper copy a bad byte and go on behind it.
 */
#include "screens/TextCase.h"

#include <cstdint>

namespace {

// Decodes one code point at `i`; false (and nothing consumed) for a malformed sequence.
bool Decode(std::string_view s, size_t& i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    // The top bits of the first byte give the length; a continuation byte in this place gives 0.
    // Example: C3 A9 has length 2, starts with v = 3 and ends as 0xE9.
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    // Checked before the loop, which would otherwise read past the end of a truncated sequence.
    if (len == 0 || i + len > s.size()) return false;
    char32_t v = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        v = (v << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin, indexed by length, rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach. Surrogates and values above 0x10FFFF are not valid in UTF-8 either.
    if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    cp = v;
    i += len;
    return true;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool In(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

// Blocks where upper and lower case alternate, the upper letter first; `lowerIsOdd` says which
// parity the lower letters have.
char32_t Paired(char32_t c, bool lowerIsOdd) {
    // With lowerIsOdd, 0x101 is lower and becomes 0x100, while 0x100 stays. Without it, 0x13A
    // becomes 0x139.
    bool isLower = ((c & 1) != 0) == lowerIsOdd;
    return isLower ? c - 1 : c;
}

char32_t Upper(char32_t c) {
    if (In(c, U'a', U'z')) return c - 0x20;
    if (c == 0xB5) return 0x39C;  // micro sign
    // 0xF7 is the division sign, which sits among the letters and has no case.
    if (In(c, 0xE0, 0xFE) && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Has to come before the paired ranges: 0x131 lies inside 0x100 to 0x137 and would turn into
    // 0x130, the dotted capital I.
    if (c == 0x131) return U'I';  // dotless i
    if (c == 0x17F) return U'S';  // long s
    if (In(c, 0x100, 0x137) || In(c, 0x14A, 0x177)) return Paired(c, true);
    if (In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) return Paired(c, false);
    if (c == 0x1A1 || c == 0x1B0) return c == 0x1A1 ? 0x1A0 : 0x1AF;  // Vietnamese o and u with horn
    if (In(c, 0x1CD, 0x1DC)) return Paired(c, false);
    if (In(c, 0x1DE, 0x1EF) || In(c, 0x1F8, 0x21F)) return Paired(c, true);
    // Final sigma needs its own case, since 0x3C2 - 0x20 is 0x3A2, which is not assigned.
    if (In(c, 0x3B1, 0x3CB)) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // Greek, final sigma as sigma
    if (c == 0x3AC) return 0x386;
    if (In(c, 0x3AD, 0x3AF)) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (In(c, 0x3CD, 0x3CE)) return c - 0x3F;
    if (In(c, 0x430, 0x44F)) return c - 0x20;  // Cyrillic
    if (In(c, 0x450, 0x45F)) return c - 0x50;
    if (In(c, 0x460, 0x481) || In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x52F)) return Paired(c, true);
    if (In(c, 0x4C1, 0x4CE)) return Paired(c, false);
    if (c == 0x4CF) return 0x4C0;
    if (In(c, 0x1E00, 0x1E95) || In(c, 0x1EA0, 0x1EFF)) return Paired(c, true);  // Vietnamese tones
    if (In(c, 0xFF41, 0xFF5A)) return c - 0x20;                                  // full-width Latin
    return c;
}

}  // namespace

namespace TextCase {

std::string ToUpper(std::string_view utf8) {
    std::string out;
    // No mapping above needs more bytes than its input, so one reservation is enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (Decode(utf8, i, cp)) {
            Encode(Upper(cp), out);
        } else {
            out += utf8[i++];
        }
    }
    return out;
}

}  // namespace TextCase
