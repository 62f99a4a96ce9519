#pragma once
// Fighting class of a unit. Stored as a 32-bit integer in the roster data.
namespace Quarrytide::Character {
enum class MyClass : int { Default = 0, Melee = 1, Range = 2 };
}  // namespace Quarrytide::Character

// Crowd and track code names the class without the namespace.
using Quarrytide::Character::MyClass;
