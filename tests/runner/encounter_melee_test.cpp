/*
 * Runs the crowd into groups of melee enemies and checks the fight by its timing: both sides close
 * in, then fall in pairs at a steady pace until one side is used up. Contact is the moment
 * isTriggered turns true, and the later times are measured from it. If the crowd wins, it runs on
 * and the group disappears; if it is wiped out, the loss is reported and the surviving enemy
 * stays. The formation is tested apart from this, in a world of its own.
 */
#include <gtest/gtest.h>

#include "runner/GroupEnemyRun.h"
#include "tests/runner/encounter_support.h"

using namespace platform;
using namespace encounter_test;

namespace {

class MeleeGroupTest : public EncounterTest {
  protected:
    // The size and the prefab are filled in before the first step, like the friendly groups'
    // fields. Zero enemies is a valid size and gives a group that the crowd runs past.
    GroupEnemyRun* MakeGroup(int enemies, float z = 6) {
        GameObject* g = GameObject::Create("GroupEnemyRun");
        g->transform().SetPosition({0, 0, z});
        Trigger(*g, {10, 2, 2}, {0, 1, -3});
        auto* group = g->AddComponent<GroupEnemyRun>();
        group->numberEnemy = enemies;
        group->enemyPrefab = EnemyTemplate();
        return group;
    }
};

TEST(MeleeGroupLayout, RowFormationWithTheHalfStepForEvenAndLongRows) {
    World world;
    auto* g = GameObject::Create("Group")->AddComponent<GroupEnemyRun>();
    // Places alternate left and right of the centre as in the crowd, but a full unit apart. Place
    // 9 is alone at -5, and place 10 opens a second row one unit back.
    const float xs[] = {0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 0};
    for (int n = 0; n <= 10; ++n) {
        EXPECT_FLOAT_EQ(g->CharacterPosition(n).x, xs[n]) << n;
        EXPECT_FLOAT_EQ(g->CharacterPosition(n).z, n < 10 ? 0.f : -1.f) << n;
    }

    struct Case {
        int count;
        float shift;
    };
    // The half step centres rows that would lean left. Four at 0, -1, 1, -2 become 0.5, -0.5, 1.5,
    // -1.5, and a full row of ten goes from -5..4 to -4.5..4.5. Five or one are already centred.
    for (Case c : {Case{5, 0}, Case{4, 0.5f}, Case{11, 0.5f}, Case{1, 0}}) {
        SCOPED_TRACE(c.count);
        g->numberEnemy = c.count;
        g->enemyPrefab = EnemyTemplate();
        // The same group spawns again for each case, so a new spawn has to replace the old row;
        // otherwise 5 and then 4 would leave 9 children.
        g->SpawnEnemy();
        ASSERT_EQ(g->transform().childCount(), c.count);
        for (int n = 0; n < c.count; ++n)
            EXPECT_FLOAT_EQ(g->transform().GetChild(n)->localPosition().x,
                            g->CharacterPosition(n).x + c.shift);
    }
}

TEST_F(MeleeGroupTest, FourEnemiesAgainstTenTradeOneForOneThenTheCrowdRunsOn) {
    GrowCrowd(10);
    GroupEnemyRun* group = MakeGroup(4);
    const double contact = StepUntil([&] { return group->isTriggered; });
    ASSERT_GT(contact, 0);
    EXPECT_EQ(music->played, std::vector<std::string>{"Attack_Melle_Run"});
    EXPECT_EQ(rig.forward->moveSpeed, 0);
    EXPECT_FALSE(rig.steering->availableToMove);
    EXPECT_TRUE(Flag(group->transform().GetChild(0)->gameObject(), "IsRun"));

    Losses crowdLoss, enemyLoss;
    // The group is destroyed while the loop runs, so from here on it is read only through this
    // Ref.
    Ref<GroupEnemyRun> alive(group);
    double gone = -1;
    // The starting sizes go in first, so that the first fall already has something to be compared
    // with.
    crowdLoss.Sample(CrowdSize(), contact);
    enemyLoss.Sample(4, contact);
    while (world.time() < contact + 6.5) {
        Step();
        crowdLoss.Sample(CrowdSize(), world.time());
        if (alive)
            enemyLoss.Sample(alive->transform().childCount(), world.time());
        else if (gone < 0)
            gone = world.time();
        // By now the approach is over, while the first pair falls only at 2.0 s, so the crowd must
        // be seen attacking.
        if (world.time() > contact + 1.6 && world.time() < contact + 1.7) {
            EXPECT_TRUE(Flag(Member(0), "isAttacking"));
        }
    }

    ASSERT_EQ(crowdLoss.at.size(), 4u);
    ASSERT_EQ(enemyLoss.at.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // The first pair falls 2 s after contact and the others at half-second intervals, so the
        // fourth (k = 3) falls at 3.5 s.
        EXPECT_NEAR(crowdLoss.at[k] - contact, 2.0 + 0.5 * k, kSlack) << k;
        // Exact equality is meant: both soldiers of a pair leave in the same step.
        EXPECT_EQ(enemyLoss.at[k], crowdLoss.at[k]) << "one for one";
    }
    EXPECT_EQ(CrowdSize(), 6);
    EXPECT_EQ(rig.forward->moveSpeed, rig.forward->defaultMoveSpeed);
    EXPECT_TRUE(rig.steering->availableToMove);
    EXPECT_TRUE(Flag(Member(0), "IsRun"));
    EXPECT_FALSE(Flag(Member(0), "isAttacking"));
    // The empty group lingers for 2 s after the last pair, to about 5.5 s, which is why the loop
    // runs to 6.5 s.
    EXPECT_NEAR(gone - crowdLoss.at.back(), 2.0, kSlack);
    EXPECT_EQ(vibration->lightImpacts, 4);
    EXPECT_EQ(Calls("Open_LoseRun"), 0);
}

TEST_F(MeleeGroupTest, FourEnemiesAgainstThreeWipeTheCrowdAndOneStaysStanding) {
    GrowCrowd(3);
    GroupEnemyRun* group = MakeGroup(4);
    const double contact = StepUntil([&] { return group->isTriggered; });
    ASSERT_GT(contact, 0);
    Losses crowdLoss;
    crowdLoss.Sample(CrowdSize(), contact);
    // The third and last soldier falls at 3.0 s; the rest of the time lets the delayed lose screen
    // open.
    while (world.time() < contact + 5) {
        Step();
        crowdLoss.Sample(CrowdSize(), world.time());
    }
    ASSERT_EQ(crowdLoss.at.size(), 3u);
    EXPECT_NEAR(crowdLoss.at.back() - contact, 3.0, kSlack);
    EXPECT_EQ(CrowdSize(), 0);
    EXPECT_EQ(Calls("Open_LoseRun"), 1);
    EXPECT_TRUE(log.Contains("CharacterNumberControl - GroupEnemyrun"));

    ASSERT_EQ(group->transform().childCount(), 1) << "the group stays, with its last enemy";
    // Four against three leaves one enemy, which must go back to standing, neither attacking nor
    // running.
    const GameObject& survivor = group->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(Flag(survivor, "isAttacking"));
    EXPECT_FALSE(Flag(survivor, "IsRun"));
    EXPECT_TRUE(rig.steering->availableToMove);
}

TEST_F(MeleeGroupTest, TheApproachMeetsHalfWayBeforeTheFight) {
    GrowCrowd(5);
    GroupEnemyRun* group = MakeGroup(2, 8);
    // Where both stood when they met: the contact comes in the physics step, before anyone moves.
    float c = 0;
    StepUntil([&] {
        if (!group->isTriggered) c = crowd().transform().position().z;
        return group->isTriggered;
    });
    const float p = 8;
    // Both sides head for the midpoint and stop one unit short of it. With the crowd at 2 and the
    // group at 8, m is 5, the group ends at 6 and the rig at 4.
    const float m = p + (c - p) / 2;
    // Long enough for the approach to finish, but short of the first fall at 2.0 s.
    StepSeconds(1.5);
    EXPECT_NEAR(group->transform().position().z, m + 1, 1e-3);
    EXPECT_NEAR(rig.rig->transform().position().z, m - 1, 1e-3);
    EXPECT_NEAR(crowd().transform().position().z, m - 1, 1e-3);
    EXPECT_EQ(CrowdSize(), 5) << "nobody falls during the approach";
}

TEST_F(MeleeGroupTest, AnEmptyGroupDoesNotHoldTheCrowd) {
    GrowCrowd(3);
    GroupEnemyRun* group = MakeGroup(0);
    StepSeconds(1);
    EXPECT_FALSE(group->isTriggered);
    EXPECT_EQ(rig.forward->moveSpeed, rig.forward->defaultMoveSpeed);
    // The group stood at z 6, so being beyond 9 within a second means that the crowd was not
    // slowed down.
    EXPECT_GT(rig.rig->transform().position().z, 9.f) << "ran straight past it";
    EXPECT_EQ(CrowdSize(), 3);
}

}  // namespace
