#pragma once
// Side of a unit. Stored as a 32-bit integer in the roster data and the save keys.
namespace Quarrytide::Character {
enum class MyType : int { Enemy = 0, Player = 1 };
}  // namespace Quarrytide::Character

// Crowd and track code names the side without the namespace.
using Quarrytide::Character::MyType;
