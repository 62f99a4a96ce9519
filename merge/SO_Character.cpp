/*
 * Fills a character definition from its side, class and level, and keeps its reveal flags in the
 * player prefs. CheckEnumState derives the ID, and the flag methods build their keys from it, so
 * the ID must be set before they are used.
 */
#include "merge/SO_Character.h"

#include <array>

#include "core/CustomPlayerPrefs.h"
#include "core/VariableSystem.h"
#include "merge/CharacterId.h"

namespace Quarrytide::Character {

namespace {

// One level's pair of heroes; the row index is the level minus 1.
struct RosterRow {
    const char* meleeName;
    float meleeHealth, meleeAttack;
    const char* rangedName;
    float rangedHealth, rangedAttack;
};

// Player values per level; an enemy has the same name and one more health and attack.
constexpr std::array<RosterRow, kMaxLevel> kRoster{{
    {"Melee Default", 40, 6, "Range Default", 16, 8},
    {"Spiderman", 94, 14, "Hawkeye", 38, 20},
    {"Captain America", 224, 34, "Ironman", 90, 46},
    {"Batman", 528, 80, "Starlord", 216, 108},
    {"Hulk", 1244, 186, "Thor", 518, 250},
    {"Wolverin", 2922, 436, "Goku SSJ2 ( Kame)", 1216, 602},
    {"Naruto", 6866, 1024, "Dr Strange", 2920, 1390},
    {"Deadpool", 16134, 2406, "Thanos", 7008, 3196},
    {"Superman", 37800, 5654, "Wanda", 16118, 7510},
    {"One Punchman", 88452, 13230, "Goku Ultra ( Spirit bomb)", 37071, 17273},
}};

std::string MeleeLockKey(const std::string& id) {
    return StoreKeys::Key(StoreKeys::isCheckLock_Melee, id);
}

std::string RangeLockKey(const std::string& id) {
    return StoreKeys::Key(StoreKeys::isCheckLock_Range, id);
}

}  // namespace

bool SO_Character::isCheckLock_Melee() const {
    // The starting heroes are revealed on a fresh install.
    bool revealedAtStart = ID == "pd0" || ID == "pm1";
    // The default applies only while no value is stored for this ID.
    return CustomPlayerPrefs::GetBool(MeleeLockKey(ID), revealedAtStart);
}

// Const because it writes to the prefs and leaves the object itself unchanged.
void SO_Character::isCheckLock_Melee(bool value) const {
    CustomPlayerPrefs::SetBool(MeleeLockKey(ID), value, false);
}

bool SO_Character::isCheckLock_Range() const {
    return CustomPlayerPrefs::GetBool(RangeLockKey(ID), false);
}

void SO_Character::isCheckLock_Range(bool value) const {
    CustomPlayerPrefs::SetBool(RangeLockKey(ID), value, false);
}

void SO_Character::CheckEnumState() {
    std::string id = MakeCharacterId(MyType, MyClass, Level);
    // No ID for this combination: the fields keep their old values.
    if (id.empty()) return;
    // The default class has fixed values for either side and must return before the roster, which
    // has no row for it.
    if (MyClass == MyClass::Default) {
        ID = id;
        Name = "Steve";
        Health = 50;
        Attack = 10;
        return;
    }
    // The index is not checked here, so it relies on the ID being empty for levels outside the
    // roster.
    const RosterRow& row = kRoster[static_cast<size_t>(Level - 1)];
    bool melee = MyClass == MyClass::Melee;
    // An enemy melee unit of level 2 reads row 1 and gets 94 + 1 = 95 health and 14 + 1 = 15
    // attack.
    float bonus = MyType == MyType::Enemy ? 1.0f : 0.0f;
    ID = id;
    Name = melee ? row.meleeName : row.rangedName;
    Health = (melee ? row.meleeHealth : row.rangedHealth) + bonus;
    Attack = (melee ? row.meleeAttack : row.rangedAttack) + bonus;
}

}  // namespace Quarrytide::Character
