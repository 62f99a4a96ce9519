#pragma once
// The short number text of every coin amount on screen: 1234 reads "1.2K", 2,000,000 reads "2M".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Formatting_Number {
  public:
    static constexpr std::array<std::string_view, 8> suffixes{"", "K", "M", "B", "T", "Q", "Qu", "S"};

    // Up to 999 the plain number; above it the amount in thousands, millions ... with one decimal,
    // or none when the value is (almost) whole. Written with a point for decimals and a comma
    // between thousands.
    static std::string prettyCurrency(uint64_t cash);
    // The whole number with a comma between thousands and no decimals: 12500 reads "12,500".
    static std::string ThousandsText(int64_t value);
};
