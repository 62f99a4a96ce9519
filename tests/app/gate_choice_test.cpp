/*
 * Follows a gate from its text to the bot's decision. ParseGateLabel turns the text into an
 * operation and a number, CrowdAfter applies them to a crowd of a given make-up, and ChooseSide
 * compares the totals that two offers would leave. The functions are tested on plain values, with
 * no world or frames. A CrowdMakeup lists total, melee and ranged in that order.
 */
#include <gtest/gtest.h>

#include "app/GateChoice.h"

using namespace app;

TEST(BotGateLabelTest, ReadsEveryShownForm) {
    struct Case {
        const char* text;
        GateOp op;
        int value;
    };
    // The value is kept without its sign, so "-4" gives Subtract and 4. Blanks around the sign and
    // number are skipped. The two-byte signs stand in a literal apart from the digit, because a
    // hex escape would take the digit in as part of itself.
    for (const Case& c : {Case{"+7", GateOp::Add, 7}, Case{"-4", GateOp::Subtract, 4},
                          Case{"x3", GateOp::Multiply, 3}, Case{"X2", GateOp::Multiply, 2},
                          Case{"\xC3\x97"
                               "5",
                               GateOp::Multiply, 5},
                          Case{"\xC3\xB7"
                               "2",
                               GateOp::Divide, 2},
                          Case{"/6", GateOp::Divide, 6}, Case{" + 12 ", GateOp::Add, 12}}) {
        auto label = ParseGateLabel(c.text);
        ASSERT_TRUE(label) << c.text;
        EXPECT_EQ(label->op, c.op) << c.text;
        EXPECT_EQ(label->value, c.value) << c.text;
    }
}

TEST(BotGateLabelTest, RejectsTextThatIsNoGate) {
    // A sign and a number are both needed, with nothing after them: "7" has no sign, "+" no
    // number, and "+3a" a letter too many. The long number does not fit an int and is refused, not
    // cut short.
    for (const char* text : {"", "7", "+", "x", "+-3", "+3a", "*3", "\xC3\xB7", "+99999999999", "LEVEL 3"})
        EXPECT_FALSE(ParseGateLabel(text)) << text;
}

TEST(BotGateEffectTest, AnySoldierGatesChangeTheWholeCrowd) {
    struct Case {
        const char* label;
        int total;
        int expected;
    };
    // A crowd never drops below zero, so -4 on 3 gives 0. Division rounds down: 10 by 3 gives 3,
    // and 1 by 2 gives 0.
    for (const Case& c : {Case{"+7", 3, 10}, Case{"-4", 10, 6}, Case{"-4", 3, 0}, Case{"x3", 4, 12},
                          Case{"\xC3\xB7"
                               "3",
                               10, 3},
                          Case{"\xC3\xB7"
                               "2",
                               1, 0}}) {
        auto label = ParseGateLabel(c.label);
        ASSERT_TRUE(label);
        EXPECT_EQ(CrowdAfter(*label, GateClass::Any, {c.total, 0, 0}).total, c.expected)
            << c.label << " on " << c.total;
    }
}

TEST(BotGateEffectTest, OneClassGatesCountOnlyThatClassList) {
    // 1 starting soldier (in no list), 4 melee, 2 ranged.
    const CrowdMakeup crowd{7, 4, 2};
    struct Case {
        const char* label;
        GateClass cls;
        int total, melee, ranged;
    };
    // The total moves by as much as the class list does: x3 on 4 melee gives 12, which is 8 more,
    // so 7 becomes 15. For -5 on 2 ranged only those 2 can go, so the total falls to 5.
    for (const Case& c : {Case{"+3", GateClass::Ranged, 10, 4, 5}, Case{"x3", GateClass::Melee, 15, 12, 2},
                          Case{"-5", GateClass::Ranged, 5, 4, 0},
                          Case{"\xC3\xB7"
                               "2",
                               GateClass::Melee, 5, 2, 2},
                          Case{"x4", GateClass::Ranged, 13, 4, 8}}) {
        auto after = CrowdAfter(*ParseGateLabel(c.label), c.cls, crowd);
        EXPECT_EQ(after.total, c.total) << c.label;
        EXPECT_EQ(after.melee, c.melee) << c.label;
        EXPECT_EQ(after.ranged, c.ranged) << c.label;
    }
}

TEST(BotGateEffectTest, AddedSoldiersAlternateFromMelee) {
    // The three new soldiers go to melee, ranged and melee in turn, which gives 2 and 1. The
    // starting soldier stays in neither list.
    auto after = CrowdAfter(*ParseGateLabel("+3"), GateClass::Any, {1, 0, 0});
    EXPECT_EQ(after.melee, 2);
    EXPECT_EQ(after.ranged, 1);
}

TEST(BotGateSideTest, TakesTheSideThatLeavesMoreSoldiers) {
    auto offer = [](const char* text, GateClass cls = GateClass::Any) {
        return GateOffer{ParseGateLabel(text), cls};
    };
    // In this test the preferred side is always the opposite of the expected one, so falling back
    // to the preference could not pass.
    const CrowdMakeup five{5, 2, 2};
    EXPECT_EQ(ChooseSide(offer("+7"), offer("x3"), five, GateSide::Left), GateSide::Right);  // 12 < 15
    EXPECT_EQ(ChooseSide(offer("x2"), offer("+4"), five, GateSide::Right), GateSide::Left);  // 10 > 9
    EXPECT_EQ(ChooseSide(offer("-4"),
                         offer("\xC3\xB7"
                               "2"),
                         five, GateSide::Left),
              GateSide::Right);  // 1 < 2
    // A ranged-only multiply is worth less than it looks when few are ranged.
    const CrowdMakeup fewRanged{5, 3, 1};
    // With 1 ranged soldier, x4 adds 3 and leaves 8, less than the 10 from +5. With 2 ranged
    // soldiers, as in the next check, it adds 6 and leaves 11, so it wins.
    EXPECT_EQ(ChooseSide(offer("x4", GateClass::Ranged), offer("+5"), fewRanged, GateSide::Left),
              GateSide::Right);
    EXPECT_EQ(ChooseSide(offer("x4", GateClass::Ranged), offer("+5"), five, GateSide::Right), GateSide::Left);
}

TEST(BotGateSideTest, TiesAndUnreadableGatesKeepThePreferredSide) {
    const CrowdMakeup crowd{4, 2, 1};
    const GateOffer plus2{ParseGateLabel("+2"), GateClass::Any};
    const GateOffer x1{ParseGateLabel("x1"), GateClass::Any};
    // An unreadable label counts as no change: it leaves 4, the same as x1, and the tie goes to
    // the preferred side. Against +2, which leaves 6, it loses even when it is on the preferred
    // side.
    const GateOffer blank{std::nullopt, GateClass::Any};
    EXPECT_EQ(ChooseSide(x1, blank, crowd, GateSide::Right), GateSide::Right);
    EXPECT_EQ(ChooseSide(x1, blank, crowd, GateSide::Left), GateSide::Left);
    EXPECT_EQ(ChooseSide(blank, plus2, crowd, GateSide::Left), GateSide::Right);
}

TEST(BotGateSideTest, ASingleGateIsAlwaysPassedOnTheLeft) {
    const GateOffer minus{ParseGateLabel("-3"), GateClass::Any};
    // Here the second offer itself is absent, which differs from an offer whose label cannot be
    // read. The left side is taken although the right is preferred and the gate costs 3 soldiers.
    EXPECT_EQ(ChooseSide(minus, std::nullopt, {5, 2, 2}, GateSide::Right), GateSide::Left);
}
