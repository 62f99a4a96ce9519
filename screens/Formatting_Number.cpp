#include "screens/Formatting_Number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPowers[] = {1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18};

// `v` with `decimals` digits after the point, halves rounded away from zero. The rounding looks at
// the exact binary value, so 1.05 (stored a hair above) gives 1.1 and 1.25 gives 1.3.
std::string Fixed(double v, int decimals) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.60f", v);
    std::string s = buf;
    size_t point = s.find('.');
    size_t keep = point + static_cast<size_t>(decimals) + (decimals > 0 ? 1 : 0);
    bool up = keep < s.size() && (s[keep] == '.' ? s[keep + 1] : s[keep]) >= '5';
    s.resize(keep);
    if (up) {
        int i = static_cast<int>(s.size()) - 1;
        for (; i >= 0; --i) {
            if (s[i] == '.') continue;
            if (s[i] != '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
        }
        if (i < 0) s.insert(s.begin(), '1');
    }
    return s;
}

std::string WithThousands(std::string digits) {
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(digits.begin() + i, ',');
    return digits;
}

// Halves go to the even neighbour.
float RoundHalfEven(float f) {
    float low = std::floor(f);
    float diff = f - low;
    if (diff > 0.5f) return low + 1;
    if (diff < 0.5f) return low;
    return std::fmod(low, 2.0f) == 0 ? low : low + 1;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < 1e-6f * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

std::string Formatting_Number::prettyCurrency(uint64_t cash) {
    if (cash <= 999) return std::to_string(cash);
    int e = static_cast<int>(std::log10(static_cast<double>(cash)) / 3);
    // The largest 64-bit value is 18.4 quintillion, so e never passes 6.
    e = std::clamp(e, 0, static_cast<int>(std::size(kPowers)) - 1);
    double v = static_cast<double>(cash) / kPowers[e];
    float f = static_cast<float>(v);
    std::string text = Approximately(RoundHalfEven(f), f) ? WithThousands(Fixed(v, 0)) : Fixed(v, 1);
    return text + std::string(suffixes[static_cast<size_t>(e)]);
}

std::string Formatting_Number::ThousandsText(int64_t value) {
    // Through unsigned so the most negative value does not overflow.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string out = WithThousands(std::to_string(magnitude));
    return value < 0 ? "-" + out : out;
}
