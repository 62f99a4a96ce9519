#pragma once
// The five looks a level can have.
enum class BackGround : int { Default = 0, Galaxy = 1, Rain = 2, Rainbow = 3, Lava = 4 };
