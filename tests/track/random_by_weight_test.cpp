#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/random/Random.h"
#include "track/RandomByWeight.h"

namespace {

struct PickCase {
    std::vector<float> weights;
    float u;
    int expected;
};

class RandomByWeightPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(RandomByWeightPick, WalksTheWeightsInOrder) {
    const PickCase& c = GetParam();
    EXPECT_EQ(RandomByWeight::Pick(c.weights, c.u), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomByWeightPick,
    ::testing::Values(
        // The world-bend weights: below a quarter left, up to three quarters straight, then right.
        PickCase{{25, 50, 25}, 0.0f, 0}, PickCase{{25, 50, 25}, 0.2499f, 0}, PickCase{{25, 50, 25}, 0.25f, 1},
        PickCase{{25, 50, 25}, 0.7499f, 1}, PickCase{{25, 50, 25}, 0.75f, 2}, PickCase{{25, 50, 25}, 1.0f, 2},
        // A draw of exactly 1 lands past every weight and falls back to the last index.
        PickCase{{70, 30}, 1.0f, 1},
        // Zero weights are never chosen while anything else can be...
        PickCase{{0, 5}, 0.0f, 1}, PickCase{{5, 0, 5}, 0.5f, 2},
        // ...and with nothing to choose the last index wins.
        PickCase{{0, 0, 0}, 0.3f, 2}, PickCase{{7}, 0.99f, 0},
        // Nothing to index: -1 rather than an index past the list.
        PickCase{{}, 0.5f, -1}));

TEST(RandomByWeight, RangeFollowsTheWeightsAndStaysInRange) {
    platform::Random::InitState(42);
    std::array<int, 3> counts{};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        int k = RandomByWeight::Range({40, 30, 30});
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++counts[static_cast<size_t>(k)];
    }
    EXPECT_NEAR(counts[0] / double(draws), 0.4, 0.02);
    EXPECT_NEAR(counts[1] / double(draws), 0.3, 0.02);
    EXPECT_NEAR(counts[2] / double(draws), 0.3, 0.02);
    EXPECT_EQ(RandomByWeight::Range({}), -1);
}

}  // namespace
