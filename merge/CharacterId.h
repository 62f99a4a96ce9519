#pragma once
// Character ids: two lower-case letters (side, class) and the level in decimal, e.g. "pm3", "er10".
// The default character is the one id with level digits "0": "pd0".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "merge/MyClass.h"
#include "merge/MyType.h"

namespace Quarrytide::Character {

struct CharacterKind {
    MyType type = MyType::Player;
    MyClass cls = MyClass::Default;
    int level = 1;
    bool operator==(const CharacterKind&) const = default;
};

// The lowest and highest level a fighter can reach by merging.
inline constexpr int kMinLevel = 1;
inline constexpr int kMaxLevel = 10;

// True for the 41 combinations of the roster: every side, melee or ranged, levels 1 to 10, and
// the player's default character at level 1.
bool IsRosterKind(MyType type, MyClass cls, int level);

// The id of a roster combination; empty outside the roster.
std::string MakeCharacterId(MyType type, MyClass cls, int level);

// Reads a strict id back: "pd0" gives the default character at level 1. Anything else (upper
// case, leading zeros, unknown letters, levels outside the roster) gives nothing.
std::optional<CharacterKind> ParseCharacterId(std::string_view id);

// Every roster id: "pd0", then pm1..pm10, pr1..pr10, em1..em10, er1..er10.
std::vector<std::string> AllRosterIds();

}  // namespace Quarrytide::Character
