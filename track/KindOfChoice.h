#pragma once
// The four operations a gate can show.
enum class KindOfChoice : int { plus = 0, minus = 1, multi = 2, divine = 3 };
