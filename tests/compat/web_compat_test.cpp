// The web build's stand-ins for what its C++ library lacks must give the same text and digests as
// the real ones the native build uses, or stored values and signed messages would differ between
// the two builds.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/compat/FloatChars.h"
#include "platform/compat/Md5.h"

namespace {

// The reference side of the comparison. Without a format argument std::to_chars picks the shortest
// text that reads back to the same T, so float and double give different text for one number. It
// writes no terminating zero, hence the string is cut at r.ptr.
template <class T>
std::string Standard(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::string Shortest(T v) {
    char buf[64];
    auto r = qt_compat::ShortestChars(buf, buf + sizeof buf, static_cast<double>(v),
                                      sizeof(T) == sizeof(float) ? 9 : 17);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buf, r.ptr);
}

// Edge values first (signed zero, the smallest subnormal, the limits, both infinities, sizes where
// fixed and exponent notation compete), then 400 generated ones. The seed is constant, so a
// failure comes back on the next run.
std::vector<double> SomeDoubles() {
    std::vector<double> v = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.5,
                             100.0,
                             1e20,
                             1e21,
                             1e22,
                             1e-5,
                             1e-7,
                             123456789.0,
                             0.000123,
                             1.5e300,
                             5e-324,
                             2.5e-8,
                             1234.5,
                             -98.765,
                             3.0e10,
                             1e16,
                             12345678901234567.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    // A spread over many magnitudes, the same every run.
    uint64_t s = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < 400; ++i) {
        // Unsigned overflow wraps by definition, so the sequence does not depend on the platform.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves 53 bits and the divisor is 2^53, so mant lies in [0, 1) and the
        // conversion to double is exact.
        const double mant = static_cast<double>(s >> 11) / 9007199254740992.0;
        // The remainder 0..79 becomes an exponent of -40..39, which reaches past both ends of
        // float's normal range.
        const int exp = static_cast<int>((s >> 3) % 80) - 40;
        v.push_back((i % 2 ? -1 : 1) * mant * std::pow(10.0, exp));
    }
    return v;
}

TEST(WebCompatFloatChars, ShortestTextMatchesTheStandardOne) {
    for (double d : SomeDoubles()) {
        EXPECT_EQ(Shortest(d), Standard(d)) << "double " << Standard(d);
        const float f = static_cast<float>(d);
        // Leaves out finite doubles too large for a float, such as 1.5e300, while the true
        // infinities are still compared.
        if (std::isfinite(f) || std::isinf(d)) {
            EXPECT_EQ(Shortest(f), Standard(f)) << "float " << Standard(f);
        }
    }
    EXPECT_EQ(Shortest(std::nan("")), "nan");
}

// The reference is std::to_chars with a precision, which is specified to write what printf would:
// 0.1 at 17 digits is 0.10000000000000001, not the shortest "0.1".
TEST(WebCompatFloatChars, PrecisionFormsMatchPrintf) {
    for (double d : {0.1, 1.0 / 3, 1e22, -2.5, 0.0}) {
        char a[64], b[64];
        auto ra = qt_compat::PrintfChars(a, a + sizeof a, d, std::chars_format::general, 17);
        auto rb = std::to_chars(b, b + sizeof b, d, std::chars_format::general, 17);
        EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr));
    }
}

// 1234.5 needs six characters and the buffer holds three.
TEST(WebCompatFloatChars, TooSmallABufferIsReported) {
    char buf[3];
    EXPECT_EQ(qt_compat::ShortestChars(buf, buf + sizeof buf, 1234.5, 17).ec, std::errc::value_too_large);
}

// std::from_chars takes no leading space or plus sign, and stops at the first character that does
// not fit: "12abc" gives 12 with two characters used, "0x10" gives 0 with one.
TEST(WebCompatFloatChars, ParsingAcceptsAndRefusesWhatFromCharsDoes) {
    const std::vector<std::string> texts = {
        "1.5", "-0.25", "1e5",   "3.0e-3", "12abc", " 1",   "+1",  "0x10", "abc",    "",     "-",      ".5",
        "5.",  "1e",    "1e400", "-1e400", "inf",   "-inf", "nan", "007",  "1.5e+3", "0.1f", "1e-400", "--1"};
    for (const std::string& t : texts) {
        double ours = -7, theirs = -7;
        auto a = qt_compat::ParseChars(t.data(), t.data() + t.size(), ours, std::chars_format::general);
        auto b = std::from_chars(t.data(), t.data() + t.size(), theirs);
        EXPECT_EQ(a.ec, b.ec) << '"' << t << '"';
        // End position and value are compared only after a successful parse; for refused or
        // out-of-range text the error code alone must match.
        if (b.ec == std::errc{}) {
            EXPECT_EQ(a.ptr - t.data(), b.ptr - t.data()) << '"' << t << '"';
            // NaN never equals itself, so EXPECT_EQ would fail on a correct result.
            if (!std::isnan(theirs)) {
                EXPECT_EQ(ours, theirs) << '"' << t << '"';
            }
        }
        float of = -7, tf = -7;
        auto c = qt_compat::ParseChars(t.data(), t.data() + t.size(), of, std::chars_format::general);
        auto d = std::from_chars(t.data(), t.data() + t.size(), tf);
        EXPECT_EQ(c.ec, d.ec) << "float \"" << t << '"';
        if (d.ec == std::errc{} && !std::isnan(tf)) {
            EXPECT_EQ(of, tf) << "float \"" << t << '"';
        }
    }
}

// The bytes must be unsigned: a negative char would index before the digits. The high half comes
// first, so 0xd4 becomes "d4".
std::string Hex(const std::string& text) {
    unsigned char d[16];
    qt_compat::Md5(text.data(), text.size(), d);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : d) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(WebCompatMd5, DigestsOfRfc1321) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Hex(text), digest) << '"' << text << '"';
    // Around the block size: the length still fits the last block, or needs one more.
    const std::vector<std::pair<size_t, std::string>> lengths = {
        {55, "04364420e25c512fd958a70738aa8f72"}, {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {63, "7dc2ca208106a2f703567bdff99d8981"}, {64, "c1bb4f81d892b2d57947682aeb252456"},
        {65, "1bc932052302d074bdec39795fe00cf6"}, {119, "ab347a5f68c8a443cfcddc633f12c24f"},
        {120, "fb98667f98096de92620b64f46e1c5b5"}};
    // MD5 appends one marker byte and an eight-byte length, then fills up to 64-byte blocks: 55 +
    // 9 = 64 fits one block, 56 spills into a second. Likewise 119 + 9 = 128 fills two and 120
    // needs a third.
    for (const auto& [n, digest] : lengths) EXPECT_EQ(Hex(std::string(n, 'x')), digest) << n << " bytes";
}

}  // namespace
