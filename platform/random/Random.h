#pragma once
// The game's one uniform random source. Seedable, so the same seed and inputs replay the same game.
// Each call states its inclusivity in its name: integer ranges exclude the upper bound, float
// ranges include both ends.
#include <cstdint>

namespace platform {

class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // lo <= result < hi; returns lo when hi <= lo.
    static int Range(int lo, int hiExclusive);
    // lo <= result <= hi.
    static float Range(float lo, float hiInclusive);
    // 0 <= result <= 1.
    static float Value();
    // Raw 64 bits, for code that needs its own derived stream.
    static uint64_t Next();
};

}  // namespace platform
