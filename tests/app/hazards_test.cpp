#include <gtest/gtest.h>

#include "app/Hazards.h"

using app::BestCoverX;
using app::Formation;
using app::SafestX;
using app::Span;

TEST(BotHazardTest, StaysWhereItWantsWhenNothingIsInTheWay) {
    const Formation three{0, -0.5f, 0.5f};
    EXPECT_FLOAT_EQ(SafestX(-2.5f, -5, 5, three, {}, {}, 0.3f), -2.5f);
    EXPECT_FLOAT_EQ(SafestX(2, -5, 5, three, {{-5, -1}}, {}, 0.3f), 2);
}

TEST(BotHazardTest, MovesTheWholeFormationClearOfTheDangerNearestItsWish) {
    struct Case {
        const char* what;
        float desired;
        Formation crowd;
        std::vector<Span> danger;
        float expectMin, expectMax;
    };
    const Case cases[] = {
        // A saw over the left half: a one-soldier crowd wanting the left goes just right of it.
        {"saw on the left", -2.5f, {0, 0, 0}, {{-5, 0}}, 0.3f, 0.45f},
        // A wide crowd needs its whole width clear.
        {"wide crowd", -2.5f, {0, -2.5f, 2}, {{-5, 0}}, 2.8f, 2.95f},
        // A disk in the middle: the side nearer the wish.
        {"disk, right wish", 0.4f, {0, -0.5f, 0.5f}, {{-1, 1}}, 1.8f, 1.95f},
        {"disk, left wish", -0.4f, {0, -0.5f, 0.5f}, {{-1, 1}}, -1.95f, -1.8f},
        // Two dangers with a gap between them.
        {"gap", 3, {0, -0.5f, 0.5f}, {{-5, -1}, {1.5f, 5}}, 0.55f, 0.7f},
    };
    for (const Case& c : cases) {
        const float x = SafestX(c.desired, -5, 5, c.crowd, c.danger, {}, 0.3f);
        EXPECT_GE(x, c.expectMin) << c.what;
        EXPECT_LE(x, c.expectMax) << c.what;
    }
}

TEST(BotHazardTest, WithNoClearPlaceTakesTheLeastHarm) {
    // Danger everywhere but thinner on the right.
    const float x = SafestX(0, -4, 4, {0, -1, 1}, {{-5, 3}, {4.6f, 5}}, {}, 0);
    EXPECT_GT(x, 3);
    EXPECT_LE(x, 4);
}

TEST(BotHazardTest, NeverCrossesADangerItIsAboutToReach) {
    // A row of thorns in the middle, the crowd left of it and wanting the right. From afar it may
    // cross; close by it keeps to its side, as near the thorns as it safely can.
    const std::vector<Span> thorns{{-1.5f, 1.5f}};
    const Formation crowd{-3, -1.5f, 1.5f};
    EXPECT_GT(SafestX(2.5f, -3.5f, 3.5f, crowd, thorns, {}, 0.45f), 3);
    const float x = SafestX(2.5f, -3.5f, 3.5f, crowd, thorns, thorns, 0.45f);
    EXPECT_LT(x, -2.9f);
    // Squeezed between two close dangers, it stays between them rather than run through either.
    const std::vector<Span> sides{{-1.5f, -1.2f}, {1.2f, 1.5f}};
    EXPECT_NEAR(SafestX(3, -4, 4, {0, -1, 1}, sides, sides, 0.45f), 0, 0.2f + 1e-4f);
}

TEST(BotHazardTest, KeepsInsideTheSteeringRange) {
    EXPECT_FLOAT_EQ(SafestX(-2.5f, -1, 1, {0, 0, 0}, {}, {}, 0), -1);
    EXPECT_FLOAT_EQ(SafestX(0, -1, 1, {0, 0, 0}, {{-5, 0.9f}}, {}, 0.3f), 1);
}

TEST(BotFriendlyCoverTest, RunsAcrossAsManyWaitingSoldiersAsItCan) {
    // Three on the right, one on the left: a narrow crowd goes right.
    const std::vector<float> waiting{-3, 2, 2.5f, 3};
    const float x = BestCoverX(waiting, -4, 4, {0, -0.5f, 0.5f}, 0.3f, 0);
    EXPECT_GE(x, 2.2f);
    EXPECT_LE(x, 2.8f);
    // Wide enough for all of them: stays near where it wants to be.
    EXPECT_NEAR(BestCoverX(waiting, -4, 4, {0, -4, 4}, 0.3f, 0.2f), 0.2f, 0.051f);
    // Nobody waiting: the wish.
    EXPECT_FLOAT_EQ(BestCoverX({}, -4, 4, {0, -0.5f, 0.5f}, 0.3f, -2.5f), -2.5f);
}
