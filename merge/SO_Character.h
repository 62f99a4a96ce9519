#pragma once
// A character definition: what a unit is (side, class, level, identity, starting health and
// damage). One per roster entry, loaded from the roster data and shared read-only by every unit
// made from it.
#include <memory>
#include <string>

#include "merge/MyClass.h"
#include "merge/MyType.h"
#include "platform/engine/Template.h"

namespace Quarrytide::Character {

class SO_Character {
  public:
    // Qualified types: the fields carry the enumerations' own names.
    Quarrytide::Character::MyType MyType = Quarrytide::Character::MyType::Player;
    Quarrytide::Character::MyClass MyClass = Quarrytide::Character::MyClass::Default;
    int Level = 1;
    std::string ID;
    std::string Name;
    float Health = 0;
    float Attack = 0;
    std::string Sprt_So;          // card picture (sprite name)
    platform::Template Obj_Hero;  // model shown on the new-hero card

    // Unlock flags, read from and written to the preference store on every access.
    bool isCheckLock_Melee() const;
    void isCheckLock_Melee(bool value) const;
    bool isCheckLock_Range() const;
    void isCheckLock_Range(bool value) const;

    // Authoring rule: fills ID, Name, Health and Attack from MyType, MyClass and Level. A
    // combination outside the roster changes nothing.
    void CheckEnumState();
};

using SO_CharacterPtr = std::shared_ptr<const SO_Character>;

}  // namespace Quarrytide::Character
