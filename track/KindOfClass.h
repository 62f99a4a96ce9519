#pragma once
// The soldier class a one-class gate acts on.
enum class KindOfClass : int { Meelee = 0, Ranged = 1 };
