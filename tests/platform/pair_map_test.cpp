#include "platform/physics/PairMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using platform::PairMap;

namespace {

// Runs of keys that share a home slot and erases from the middle of a run are what linear probing
// gets wrong; a long random mix against std::map meets both many times over, through growth.
TEST(PairMapTest, FindsWhatAnOrderedMapFindsThroughAddsErasesAndGrowth) {
    PairMap<int> map;
    std::map<uint64_t, int> want;
    std::mt19937_64 rng(7);
    auto someKey = [&] {
        // Few distinct keys, so adds meet existing ones and erases hit.
        uint64_t lo = rng() % 64, hi = rng() % 64;
        return (lo << 32) | hi;
    };
    for (int round = 0; round < 20000; ++round) {
        const uint64_t key = someKey();
        if (rng() % 3 == 0) {
            map.erase(key);
            want.erase(key);
        } else {
            auto [v, made] = map.try_emplace(key);
            EXPECT_EQ(made, !want.count(key));
            if (made) *v = round;
            want.try_emplace(key, round);
        }
        ASSERT_EQ(map.size(), want.size());
        if (round % 97 == 0)
            for (uint64_t lo = 0; lo < 64; ++lo)
                for (uint64_t hi = 0; hi < 64; ++hi) {
                    const uint64_t k = (lo << 32) | hi;
                    const int* got = map.find(k);
                    auto it = want.find(k);
                    ASSERT_EQ(got != nullptr, it != want.end()) << round << " " << k;
                    if (got) {
                        EXPECT_EQ(*got, it->second);
                    }
                }
    }
    // The dense walk sees every value once.
    std::map<uint64_t, int> walked;
    for (size_t n = 0; n < map.size(); ++n) walked.emplace(map.keyAt(n), map.valueAt(n));
    EXPECT_EQ(walked, want);
}

TEST(PairMapTest, EmptyMapFindsAndErasesNothing) {
    PairMap<int> map;
    EXPECT_EQ(map.find(5), nullptr);
    map.erase(5);
    EXPECT_TRUE(map.empty());
}

}  // namespace
