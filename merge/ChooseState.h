#pragma once
// How a fighter closes in: a ranged fighter stops at distance 8, a melee one at its own distance.
enum class ChooseState : int { Melee = 0, Ranged = 1 };
