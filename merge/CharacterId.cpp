/*
 * Turns a side, class and level into id text and back. IsRosterKind is the one gate for both
 * directions, so each id MakeCharacterId builds is read back by ParseCharacterId to the same
 * combination.
 */
#include "merge/CharacterId.h"

#include <charconv>

namespace Quarrytide::Character {

bool IsRosterKind(MyType type, MyClass cls, int level) {
    if (type != MyType::Player && type != MyType::Enemy) return false;
    if (cls == MyClass::Default) return type == MyType::Player && level == 1;
    if (cls != MyClass::Melee && cls != MyClass::Range) return false;
    return level >= kMinLevel && level <= kMaxLevel;
}

std::string MakeCharacterId(MyType type, MyClass cls, int level) {
    if (!IsRosterKind(type, cls, level)) return {};
    if (cls == MyClass::Default) return "pd0";
    std::string id;
    id += type == MyType::Player ? 'p' : 'e';
    id += cls == MyClass::Melee ? 'm' : 'r';
    id += std::to_string(level);
    return id;
}

std::optional<CharacterKind> ParseCharacterId(std::string_view id) {
    // Handled first, because the letter and digit checks below accept neither 'd' nor a leading 0.
    if (id == "pd0") return CharacterKind{MyType::Player, MyClass::Default, 1};
    // Leaves one or two characters after the letters, so digits[0] below exists.
    if (id.size() < 3 || id.size() > 4) return std::nullopt;
    CharacterKind kind;
    switch (id[0]) {
        case 'p':
            kind.type = MyType::Player;
            break;
        case 'e':
            kind.type = MyType::Enemy;
            break;
        default:
            return std::nullopt;
    }
    switch (id[1]) {
        case 'm':
            kind.cls = MyClass::Melee;
            break;
        case 'r':
            kind.cls = MyClass::Range;
            break;
        default:
            return std::nullopt;
    }
    std::string_view digits = id.substr(2);
    if (digits[0] < '1' || digits[0] > '9') return std::nullopt;  // no sign, no leading zero
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), kind.level);
    // from_chars stops at the first non-digit, so "pm1x" reads 1 but ends early and is refused.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // Two digits allow up to 99: "pm11" parses as 11 and is refused here.
    if (!IsRosterKind(kind.type, kind.cls, kind.level)) return std::nullopt;
    return kind;
}

std::vector<std::string> AllRosterIds() {
    std::vector<std::string> ids{"pd0"};
    // One default plus 2 sides x 2 classes x 10 levels makes 41 ids.
    for (MyType type : {MyType::Player, MyType::Enemy})
        for (MyClass cls : {MyClass::Melee, MyClass::Range})
            for (int level = kMinLevel; level <= kMaxLevel; ++level)
                ids.push_back(MakeCharacterId(type, cls, level));
    return ids;
}

}  // namespace Quarrytide::Character
