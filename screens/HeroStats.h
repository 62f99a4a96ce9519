#pragma once
// How hero cards write a hero's health and damage: whole values without a decimal part ("224"),
// others in their shortest form ("12.5").
#include <charconv>
#include <string>

namespace HeroStats {

inline std::string Decimal(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

}  // namespace HeroStats
