#pragma once
// Small helpers shared by the runner tests.
#include <memory>

#include "merge/SO_Character.h"

namespace runner_test {

// A player character definition of one class; enough for a soldier to know its list.
inline Quarrytide::Character::SO_CharacterPtr Definition(MyClass cls) {
    auto d = std::make_shared<Quarrytide::Character::SO_Character>();
    d->MyType = MyType::Player;
    d->MyClass = cls;
    d->ID = cls == MyClass::Melee ? "pm1" : cls == MyClass::Range ? "pr1" : "pd0";
    d->Health = 40;
    d->Attack = 6;
    return d;
}

}  // namespace runner_test
