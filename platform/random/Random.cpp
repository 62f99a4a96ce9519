#include "platform/random/Random.h"

namespace platform {
namespace {
// xoshiro256** seeded through splitmix64: fast, well distributed and identical on every machine.
struct State {
    uint64_t seed = 0;
    uint64_t s[4]{};
} g;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
struct Init {
    Init() { Random::InitState(1); }
} init;
}  // namespace

void Random::InitState(uint64_t seed) {
    g.seed = seed;
    uint64_t x = seed;
    for (auto& v : g.s) v = SplitMix(x);
}
uint64_t Random::Seed() {
    return g.seed;
}

uint64_t Random::Next() {
    uint64_t* s = g.s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    uint32_t bits = static_cast<uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / 16777215.f;
}

float Random::Range(float lo, float hiInclusive) {
    return lo + (hiInclusive - lo) * Value();
}

}  // namespace platform
