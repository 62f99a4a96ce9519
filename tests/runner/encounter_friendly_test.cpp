/*
 * Places groups of friendly soldiers on the road and checks how many appear, of which kind and
 * where, then lets the crowd run into some and take them in. A group creates its soldiers in the
 * first step after it is set up, so its fields have to be filled in before that. The layout tests
 * set the rig's speed to zero so that the crowd can't reach the soldiers while they are measured;
 * the joining test leaves it running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "runner/FriendlyRun.h"
#include "runner/GroupFriendlyRun.h"
#include "tests/runner/encounter_support.h"

using namespace platform;
using namespace encounter_test;

namespace {

// Builds the prefab for one kind. The kind is captured by value because the builder runs after
// this function has returned.
Template FriendlyTemplate(FriendlyRun::KindOfFriendly kind) {
    return Template(kind == FriendlyRun::KindOfFriendly::ranged ? "FriendlyRanged" : "FriendlyMelee",
                    [kind](GameObject& g) {
                        // Has to come first: the MotionController fetched at the end must already
                        // be on the object.
                        Animated(g);
                        auto* capsule = g.AddComponent<CapsuleCollider>();
                        // As a trigger, the capsule reports the crowd's touch without physically
                        // blocking it.
                        capsule->isTrigger = true;
                        capsule->radius = 0.4f;
                        capsule->center = {0, 0.5f, 0};
                        auto* f = g.AddComponent<FriendlyRun>();
                        f->kindOfFriendly = kind;
                        f->motionController = g.GetComponent<MotionController>();
                    });
}

class FriendlyGroupTest : public EncounterTest {
  protected:
    // The number matters only to the kinds that take their size from it; the fixed layouts leave
    // it at 0. The default z puts the group ahead of the crowd.
    GroupFriendlyRun* MakeGroup(GroupFriendlyRun::KindOfFriendly kind, int number = 0,
                                GroupFriendlyRun::Position lane = GroupFriendlyRun::Position::middle,
                                float z = 6) {
        GameObject* g = GameObject::Create("GroupFriendlyRun");
        g->transform().SetPosition({0, 0, z});
        auto* group = g->AddComponent<GroupFriendlyRun>();
        group->kindOfFriendly = kind;
        group->numberFriendly = number;
        group->position = lane;
        // Despite the word enemy in their names, these two fields take the friendly templates.
        group->enemyMeleePrefab = FriendlyTemplate(FriendlyRun::KindOfFriendly::melee);
        group->enemyRangedPrefab = FriendlyTemplate(FriendlyRun::KindOfFriendly::ranged);
        return group;
    }
    static bool IsRanged(const Transform& soldier) {
        return soldier.gameObject().GetComponent<FriendlyRun>()->kindOfFriendly ==
               FriendlyRun::KindOfFriendly::ranged;
    }
};

TEST_F(FriendlyGroupTest, TypeOneOfFourOnTheRightLane) {
    rig.forward->moveSpeed = 0;
    GroupFriendlyRun* group =
        MakeGroup(GroupFriendlyRun::KindOfFriendly::Type1, 4, GroupFriendlyRun::Position::right);
    Step();
    // The lane moves the group object itself, so the soldiers' local positions below don't depend
    // on it.
    EXPECT_FLOAT_EQ(group->transform().position().x, 2.5f);
    // An even row is shifted by half a step to sit evenly about the centre: 0, -1, 1, -2 become
    // 0.5, -0.5, 1.5, -1.5.
    const float xs[] = {0.5f, -0.5f, 1.5f, -1.5f};
    ASSERT_EQ(group->transform().childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(group->transform().GetChild(i)->localPosition().x, xs[i]) << i;
        EXPECT_FALSE(IsRanged(*group->transform().GetChild(i)));
    }
}

TEST_F(FriendlyGroupTest, EachKindCreatesItsSoldiersAndLayout) {
    rig.forward->moveSpeed = 0;
    using K = GroupFriendlyRun::KindOfFriendly;
    struct Case {
        K kind;
        int number;
        int count;
        int ranged;
    };
    // Columns are kind, number asked for, soldiers expected, and how many of those are ranged.
    // Type1 and Type2 follow the number; the other kinds make their 10 or 3 soldiers with a number
    // of 0.
    const Case cases[] = {
        {K::Type1, 3, 3, 0},  {K::Type2, 5, 5, 5}, {K::Type3, 0, 10, 0}, {K::Type4, 0, 10, 10},
        {K::Type5, 0, 10, 5}, {K::Type6, 0, 3, 0}, {K::Type7, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GroupFriendlyRun* group = MakeGroup(c.kind, c.number);
        Step();
        const Transform& t = group->transform();
        ASSERT_EQ(t.childCount(), c.count);
        int ranged = 0;
        // A set drops duplicates, so two soldiers on the same spot leave it smaller than the
        // expected count.
        std::set<std::tuple<float, float, float>> spots;
        for (int i = 0; i < t.childCount(); ++i) {
            const Vec3 p = t.GetChild(i)->localPosition();
            ranged += IsRanged(*t.GetChild(i));
            spots.insert({p.x, p.y, p.z});
            EXPECT_LE(std::abs(p.x), 4.5f) << "on the road";
            if (c.kind == K::Type5) {
                // The mixed kind alternates, with the ranged soldiers at odd indexes: 1, 3, 5, 7
                // and 9, five in ten.
                EXPECT_EQ(IsRanged(*t.GetChild(i)), i % 2 == 1) << i;
            }
        }
        EXPECT_EQ(ranged, c.ranged);
        EXPECT_EQ(static_cast<int>(spots.size()), c.count) << "every soldier on its own spot";
        if (c.kind == K::Type6) {
            // The first and last of the three stand at opposite corners, so the group crosses the
            // road on a diagonal.
            EXPECT_EQ(t.GetChild(0)->localPosition(), (Vec3{-4.5f, 0, 3}));
            EXPECT_EQ(t.GetChild(2)->localPosition(), (Vec3{4.5f, 0, -3}));
        }
        // The next case uses the same spot on the road, so the old group is removed and a step
        // taken first.
        Destroy(&group->gameObject());
        Step();
    }
}

TEST_F(FriendlyGroupTest, AShortFixedLayoutOnlyFillsTheSpotsItHas) {
    rig.forward->moveSpeed = 0;
    GroupFriendlyRun* group = MakeGroup(GroupFriendlyRun::KindOfFriendly::Type3);
    // Type3 normally makes ten. Cutting its list of spots to four before the first step shows that
    // the list limits the number created.
    group->tenPos.resize(4);
    Step();
    EXPECT_EQ(group->transform().childCount(), 4);
}

TEST_F(FriendlyGroupTest, TouchedSoldiersJoinTheCrowdOnce) {
    GrowCrowd(2);
    GroupFriendlyRun* group = MakeGroup(GroupFriendlyRun::KindOfFriendly::Type1, 2);
    GroupFriendlyRun* ranged =
        MakeGroup(GroupFriendlyRun::KindOfFriendly::Type2, 1, GroupFriendlyRun::Position::middle, 9);
    Step();
    // Taken before contact, because joining moves a soldier to a new parent and its index in the
    // group no longer finds it.
    Ref<GameObject> melee0(&group->transform().GetChild(0)->gameObject());
    Ref<GameObject> archer(&ranged->transform().GetChild(0)->gameObject());
    const size_t meleeBefore = crowd().meleeList().size();

    // Two in the crowd, two melee and one ranged recruit make five.
    StepUntil([&] { return CrowdSize() == 5; }, 2);
    ASSERT_EQ(CrowdSize(), 5);
    EXPECT_EQ(melee0->parent(), &crowd().gameObject());
    EXPECT_TRUE(melee0->CompareTag("Player"));
    EXPECT_TRUE(Flag(*melee0, "IsRun"));
    EXPECT_EQ(crowd().meleeList().size(), meleeBefore + 2);
    EXPECT_EQ(crowd().rangedList().back().Get(), archer.Get());
    // One sound per recruit. A soldier touched by several of the crowd must not play it, or join,
    // more than once.
    EXPECT_EQ(std::count(music->played.begin(), music->played.end(), "bonus_soldier_Merge"), 3);

    // Each slides into the crowd's next place, and keeps its place after its marker goes.
    StepSeconds(0.3);
    EXPECT_EQ(archer->transform().localPosition(),
              crowd().CharacterPosition(archer->transform().GetSiblingIndex()));
    StepSeconds(3);
    // Only the FriendlyRun component goes. The soldier that carried it stays in the crowd, so the
    // size is still 5.
    EXPECT_EQ(archer->GetComponent<FriendlyRun>(), nullptr);
    EXPECT_EQ(archer->parent(), &crowd().gameObject());
    EXPECT_EQ(CrowdSize(), 5);
}

}  // namespace
