/*
 * Checks how the map manager builds a track, road by road, and how it keeps a running prediction
 * of the crowd's size while doing so. The fixture wires up a small scene whose templates create
 * bare objects with telling names; the tests then read those names and the components on them.
 * Building is random, so a test either checks a rule over many seeds or searches for a seed that
 * gives the case it needs. The two pools and the predicted count are shared state that a test must
 * reset between builds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "runner/ChapChopBlade.h"
#include "runner/CharacterNumberControl.h"
#include "runner/GroupEnemyRun.h"
#include "runner/GroupFriendlyRun.h"
#include "runner/PlayerManager.h"
#include "runner/TrapEnemyRange.h"
#include "runner/TrapHammer.h"
#include "runner/TrapPitGroup.h"
#include "runner/TrapRamp.h"
#include "runner/TrapSawType1.h"
#include "runner/TrapSawType2.h"
#include "runner/TrapSentry.h"
#include "runner/TrapSpin.h"
#include "runner/TrapSpinDiskMulti.h"
#include "runner/TrapThorn.h"
#include "runner/TrapWallGroup.h"
#include "track/ChoiceClaimObstacle.h"
#include "track/MapManager.h"

using namespace platform;

namespace {

// A template that builds an object named `name` carrying component T.
template <class T>
Template With(const std::string& name) {
    return Template(name, [](GameObject& g) { g.AddComponent<T>(); });
}
// For traps recognised by name alone; no test reads a component from them.
Template Plain(const std::string& name) {
    return Template(name, [](GameObject&) {});
}

// These names must match the ones given to the templates in SetUp, since tests tell obstacles
// apart by name. A skill trap missing from kSkill would be counted as a Minus road.
const std::set<std::string> kPitLike = {"TrapPitGroup", "TrapFoldBridge", "TrapPingPongpit"};
const std::set<std::string> kSkill = {"TrapSawType1",
                                      "TrapSawType2",
                                      "TrapWall",
                                      "TrapThorn",
                                      "TrapRamp",
                                      "TrapSpinDiskMulti",
                                      "TrapSpinClubSingle",
                                      "TrapSpinClubDouble",
                                      "TrapSpinClubFour",
                                      "TrapYellowSpinClubH",
                                      "TrapYellowSpinClubV",
                                      "TrapSpinDiskPlatform",
                                      "TrapPitGroup",
                                      "TrapSpikeTrip",
                                      "TrapFoldBridge",
                                      "TrapPingPongpit",
                                      "TrapSwingBlade",
                                      "TrapChopBlade",
                                      "TrapHammer"};

class MapManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        // The crowd without its starting soldier: tests add soldiers themselves.
        crowdObject = GameObject::Create("Crowd");
        // Must come before AddComponent: the control is then added to an inactive object and
        // doesn't bring in its first soldier, which would throw off the crowd sizes below.
        crowdObject->SetActive(false);
        crowd = crowdObject->AddComponent<CharacterNumberControl>();
        // The map isn't handed the crowd directly. The crowd is attached to the PlayerManager, so
        // this line has to stay for the prediction to reach the object the tests read.
        GameObject::Create("Rig")->AddComponent<PlayerManager>()->characterNumberControl = crowd;

        GameObject* root = GameObject::Create("Track");
        map = root->AddComponent<MapManager>();
        map->mapPlatformPool = GameObject::Create("PlatformPool", root);
        // These two stand first in the pool and survive ClearMap. Tests rely on that: road tiles
        // begin at index 2.
        GameObject::Create("StartPlatform", map->mapPlatformPool.Get());
        GameObject::Create("EndPlatform", map->mapPlatformPool.Get());
        map->mapObstaclePool = GameObject::Create("ObstaclePool", root);
        map->arenaPrefab = GameObject::Create("Arena", root);
        map->mapTilePrefab = Plain("Tile");

        map->ChoiceObstaclesPrefab = With<ChoiceClaimObstacle>("Gate");
        map->GroupFriendlyRunPrefab = With<GroupFriendlyRun>("GroupFriendlyRun");
        map->GroupEnemyRunMelee = With<GroupEnemyRun>("GroupEnemyRunMelee");
        map->GroupEnemyRanged = With<TrapEnemyRange>("GroupEnemyRanged");
        map->Turret = With<TrapSentry>("Turret");
        // The leading :: names the global component class, which has the same name as the map's
        // template field.
        map->TrapSawType1 = With<::TrapSawType1>("TrapSawType1");
        map->TrapSawType2 = With<::TrapSawType2>("TrapSawType2");
        map->TrapWall = With<TrapWallGroup>("TrapWall");
        map->TrapThorn = With<::TrapThorn>("TrapThorn");
        map->TrapRamp = With<::TrapRamp>("TrapRamp");
        map->TrapSpinDiskMulti = With<::TrapSpinDiskMulti>("TrapSpinDiskMulti");
        map->TrapSpinClubSingle = With<TrapSpin>("TrapSpinClubSingle");
        map->TrapSpinClubDouble = With<TrapSpin>("TrapSpinClubDouble");
        map->TrapSpinClubFour = With<TrapSpin>("TrapSpinClubFour");
        map->TrapYellowSpinClubH = With<TrapSpin>("TrapYellowSpinClubH");
        map->TrapYellowSpinClubV = Plain("TrapYellowSpinClubV");
        map->TrapSpinDiskPlatform = Plain("TrapSpinDiskPlatform");
        map->TrapPitGroup = With<::TrapPitGroup>("TrapPitGroup");
        map->TrapSpikeTrip = Plain("TrapSpikeTrip");
        map->TrapFoldBridge = Plain("TrapFoldBridge");
        map->TrapPingPongpit = Plain("TrapPingPongpit");
        map->TrapSwingBlade = Plain("TrapSwingBlade");
        map->TrapChopBlade = With<ChapChopBlade>("TrapChopBlade");
        map->TrapHammer = With<::TrapHammer>("TrapHammer");
    }

    // Returned by reference, so a test can set the starting prediction and later read what the
    // build made of it.
    int& p() { return crowd->predictChacNumber; }
    // Adds n soldiers to those already there, so a caller who wants exactly n must empty the crowd
    // first. The real crowd is separate from the predicted count.
    void SetCrowdSize(int n) {
        for (int i = 0; i < n; ++i) GameObject::Create("Soldier", crowdObject);
    }
    GameObject* Obstacle(size_t i) { return map->mapObstaclePool->children().at(i).get(); }
    GameObject* LastObstacle() { return map->mapObstaclePool->children().back().get(); }
    void ClearObstacles() {
        // Needs DestroyImmediate: the loop ends only when the list shrinks, and a destruction put
        // off to a later step would never let it finish.
        while (!map->mapObstaclePool->children().empty())
            DestroyImmediate(map->mapObstaclePool->children().back().get());
    }

    // Runs `place` under successive seeds until `accept` holds for what it built; each try starts
    // from predicted count `start` on an empty obstacle pool. Returns false if no seed gives it.
    bool FindSeed(int start, const std::function<void()>& place, const std::function<bool()>& accept) {
        for (uint64_t seed = 1; seed < 5000; ++seed) {
            ClearObstacles();
            // Seeding right before `place` makes each try repeatable. On success the obstacle and
            // the prediction are left in place for the caller to inspect.
            Random::InitState(seed);
            p() = start;
            place();
            // The emptiness check must come first, because `accept` usually calls LastObstacle,
            // and back() on an empty list is undefined.
            if (!map->mapObstaclePool->children().empty() && accept()) return true;
        }
        return false;
    }

    World world;
    GameObject* crowdObject = nullptr;
    CharacterNumberControl* crowd = nullptr;
    MapManager* map = nullptr;
};

// The roads of a built track, classified by what stands on them.
enum class Kind { Plus, Skill, Minus };
// Skill traps are settled by name first. A gate is judged by its first option alone, since a
// helpful gate has plus there. All other names, such as the enemy groups and the turret, count as
// Minus.
Kind Classify(GameObject& obstacle) {
    const std::string& name = obstacle.name();
    if (kSkill.count(name)) return Kind::Skill;
    if (name == "GroupFriendlyRun") return Kind::Plus;
    if (name == "Gate") {
        auto* gate = obstacle.GetComponent<ChoiceClaimObstacle>();
        return gate->Option1Choice == KindOfChoice::plus ? Kind::Plus : Kind::Minus;
    }
    return Kind::Minus;
}

TEST_F(MapManagerTest, EveryGeneratedTrackKeepsItsShape) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::InitState(seed);
        // Both pools are emptied, and ClearMap also refills the template counters. Without that
        // refill the next build would stop after two roads.
        ClearObstacles();
        map->ClearMap();
        p() = 1;
        ASSERT_TRUE(map->AutoGenLevel());

        auto& platforms = map->mapPlatformPool->children();
        auto& obstacles = map->mapObstaclePool->children();
        // Ten platforms are the start and end pieces plus eight roads. Obstacles have no such
        // extras, hence the index road + 1 for the floor and road - 1 for the obstacle: road 1
        // uses platform 2 and obstacle 0.
        ASSERT_EQ(platforms.size(), 10u);
        ASSERT_EQ(obstacles.size(), 8u);
        EXPECT_EQ(platforms[0]->name(), "StartPlatform");
        EXPECT_EQ(platforms[1]->name(), "EndPlatform");
        int plus = 0, skill = 0, minus = 0, firstLoopPlus = 0;
        for (int road = 1; road <= 8; ++road) {
            GameObject& floor = *platforms[static_cast<size_t>(road + 1)];
            GameObject& obstacle = *obstacles[static_cast<size_t>(road - 1)];
            EXPECT_FLOAT_EQ(floor.transform().position().z, 20.f * road);
            EXPECT_FLOAT_EQ(obstacle.transform().position().z, 20.f * road);
            EXPECT_FLOAT_EQ(obstacle.transform().position().x, 0.f);
            // Pit-like traps bring their own floor: the pool only holds a placeholder for them.
            bool pit = kPitLike.count(obstacle.name()) > 0;
            EXPECT_EQ(floor.name(), pit ? "EmptyPlatform" : "Tile") << obstacle.name();

            Kind kind = Classify(obstacle);
            // The first two roads are fixed as Plus, then Skill, and stay out of the tallies,
            // which therefore cover the six roads from 3 to 8.
            if (road < 3) {
                EXPECT_EQ(kind, road == 1 ? Kind::Plus : Kind::Skill);
                continue;
            }
            if (kind == Kind::Plus && !firstLoopPlus) firstLoopPlus = road;
            plus += kind == Kind::Plus;
            skill += kind == Kind::Skill;
            minus += kind == Kind::Minus;
        }
        EXPECT_EQ(plus, 2);
        EXPECT_EQ(skill, 2);
        EXPECT_EQ(minus, 2);
        // If no Plus road was found the value is still 0 and this passes, but the count of two
        // Plus roads above has then already failed.
        EXPECT_LE(firstLoopPlus, 5);
        // ClearMap allows 3 plus, 3 skill and 2 minus, eight in all. The fixed roads use one plus
        // and one skill, and the other six use two of each, so nothing is left.
        EXPECT_EQ(map->totalPlusTemplate, 0);
        EXPECT_EQ(map->totalSkillTemplate, 0);
        EXPECT_EQ(map->totalMinusTemplate, 0);
    }
}

TEST_F(MapManagerTest, ClearMapKeepsTheScenePlatformsAndShowsTheArenaFromLevelTen) {
    // A track is built first so that ClearMap has tiles to remove and spent counters to refill.
    Random::InitState(3);
    ASSERT_TRUE(map->AutoGenLevel());
    VariableSystem::currentLevel(9);
    map->ClearMap();
    ASSERT_EQ(map->mapPlatformPool->children().size(), 2u);
    EXPECT_FALSE(map->arenaPrefab->activeSelf());
    EXPECT_EQ(map->totalPlusTemplate, 3);
    EXPECT_EQ(map->totalSkillTemplate, 3);
    EXPECT_EQ(map->totalMinusTemplate, 2);
    VariableSystem::currentLevel(10);
    map->ClearMap();
    EXPECT_TRUE(map->arenaPrefab->activeSelf());
}

TEST_F(MapManagerTest, SecondBuildWithoutClearingEnds) {
    Random::InitState(5);
    ASSERT_TRUE(map->AutoGenLevel());
    // The counters are spent: the build adds its first two roads and stops instead of looping.
    ASSERT_TRUE(map->AutoGenLevel());
    // Eight obstacles from the first build and two from the second.
    EXPECT_EQ(map->mapObstaclePool->children().size(), 10u);
}

TEST_F(MapManagerTest, MissingTemplateFailsTheBuildWithAnError) {
    // Road 1 is always a Plus road, which is either a gate or a friendly group. With both
    // templates empty, the build must fail there whatever the seed draws.
    map->TrapHammer = Template();
    map->ChoiceObstaclesPrefab = Template();
    map->GroupFriendlyRunPrefab = Template();
    LogCapture log;
    Random::InitState(1);
    EXPECT_FALSE(map->AutoGenLevel());
    EXPECT_TRUE(log.ContainsError("is not set"));
}

TEST_F(MapManagerTest, PlusGatePredictsTheBetterGate) {
    // p = 4 with plus 3 / times 3: the crowd would take 4 x 3, a gain of 8.
    ASSERT_TRUE(FindSeed(
        4, [&] { map->RandomPlusTemplate(3); },
        [&] {
            auto* g = LastObstacle()->GetComponent<ChoiceClaimObstacle>();
            return g && g->isRandomUnit && g->option1Value == 3 && g->option2Value == 3;
        }));
    auto* gate = LastObstacle()->GetComponent<ChoiceClaimObstacle>();
    EXPECT_EQ(gate->Option1Choice, KindOfChoice::plus);
    EXPECT_EQ(gate->Option2Choice, KindOfChoice::multi);
    // Plus 3 would make 4 + 3 = 7 and times 3 makes 12, so the prediction assumes the player takes
    // the larger result.
    EXPECT_EQ(p(), 12);
}

TEST_F(MapManagerTest, FirstRoadOneClassGateOffersTwoDifferentPlusGates) {
    for (uint64_t seed = 1; seed < 400; ++seed) {
        ClearObstacles();
        Random::InitState(seed);
        p() = 1;
        ASSERT_TRUE(map->RandomPlusTemplate(1));
        auto* g = LastObstacle()->GetComponent<ChoiceClaimObstacle>();
        // Skips friendly groups, which have no gate component, and gates with random units. What
        // remains are the one-class gates.
        if (!g || g->isRandomUnit) continue;
        EXPECT_EQ(g->Option2Choice, KindOfChoice::plus);
        EXPECT_NE(g->option1Value, g->option2Value);
        // The prediction takes the larger of the two: a gate offering 2 and 3 to a crowd of 1
        // would give 4.
        EXPECT_EQ(p(), 1 + std::max(g->option1Value, g->option2Value));
    }
}

TEST_F(MapManagerTest, OneClassMinusGateOnFiveLeavesNothing) {
    ASSERT_TRUE(FindSeed(
        5, [&] { map->RandomMinusTemplate(4); },
        [&] {
            auto* g = LastObstacle()->GetComponent<ChoiceClaimObstacle>();
            return g && !g->isRandomUnit;
        }));
    auto* gate = LastObstacle()->GetComponent<ChoiceClaimObstacle>();
    EXPECT_EQ(gate->Option1Choice, KindOfChoice::minus);
    EXPECT_EQ(gate->option1Value, 5);
    EXPECT_EQ(gate->option2Value, 6);
    // Here the prediction follows the smaller loss: 5 - 5 = 0, while the other gate would take 6,
    // more than the crowd has.
    EXPECT_EQ(p(), 0);
}

TEST_F(MapManagerTest, MeleeGroupAgainstTwentyFiveTakesThirtyToSixtyPercent) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed < 800; ++seed) {
        ClearObstacles();
        Random::InitState(seed);
        p() = 25;
        ASSERT_TRUE(map->RandomMinusTemplate(4));
        auto* group = LastObstacle()->GetComponent<GroupEnemyRun>();
        if (!group) continue;
        // 30 percent of 25 is 7.5, cut to 7, and 60 percent is 15. The group's size is also taken
        // off the prediction, so a group of 10 would leave 15.
        EXPECT_GE(group->numberEnemy, 7);
        EXPECT_LE(group->numberEnemy, 15);
        EXPECT_EQ(p(), 25 - group->numberEnemy);
        seen.insert(group->numberEnemy);
    }
    // The bounds alone would pass if the size never varied, so both ends must turn up among the
    // seeds.
    EXPECT_TRUE(seen.count(7) && seen.count(15));
}

TEST_F(MapManagerTest, PitLikeTrapsGetAPlaceholderFloor) {
    for (const std::string name : {"TrapPitGroup", "TrapFoldBridge", "TrapPingPongpit"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(FindSeed(
            1,
            [&] {
                // FindSeed empties only the obstacle pool. Tiles from earlier tries are removed
                // here, down to the start and end platforms, so that the last platform belongs to
                // the current try.
                while (map->mapPlatformPool->children().size() > 2)
                    DestroyImmediate(map->mapPlatformPool->children().back().get());
                map->RandomSkillTemplate(6);
            },
            [&] { return LastObstacle()->name() == name; }));
        GameObject* floor = map->mapPlatformPool->children().back().get();
        EXPECT_EQ(floor->name(), "EmptyPlatform");
        // Road 6 at 20 units a road gives 120.
        EXPECT_FLOAT_EQ(floor->transform().position().z, 120.f);
    }
}

struct FinalCase {
    // The number of soldiers really standing in the crowd, not the prediction: the final obstacle
    // is sized from the former.
    int crowdSize;
    std::string obstacle;  // template name of the opponent looked for
    std::function<void(GameObject&)> check;
};

TEST_F(MapManagerTest, FinalObstacleIsSizedToTheCrowd) {
    // With 34 soldiers the minus gate and the turret both take 24, which leaves 10, and the gate's
    // other side divides by 4. With 15, half is 7.5, so both 7 and 8 are accepted, and the divisor
    // may be 2 or 3.
    const FinalCase cases[] = {
        {15, "Gate",
         [](GameObject& go) {
             auto* g = go.GetComponent<ChoiceClaimObstacle>();
             EXPECT_TRUE(g->isRandomUnit);
             EXPECT_EQ(g->Option1Choice, KindOfChoice::minus);
             EXPECT_TRUE(g->option1Value == 7 || g->option1Value == 8) << g->option1Value;
             EXPECT_EQ(g->Option2Choice, KindOfChoice::divine);
             EXPECT_TRUE(g->option2Value == 2 || g->option2Value == 3) << g->option2Value;
         }},
        {34, "Gate",
         [](GameObject& go) {
             auto* g = go.GetComponent<ChoiceClaimObstacle>();
             EXPECT_EQ(g->option1Value, 24);
             EXPECT_EQ(g->option2Value, 4);
         }},
        {11, "GroupEnemyRunMelee",
         [](GameObject& go) { EXPECT_EQ(go.GetComponent<GroupEnemyRun>()->numberEnemy, 5); }},
        {34, "Turret",
         [](GameObject& go) { EXPECT_EQ(go.GetComponent<TrapSentry>()->playerNumberKill, 24); }},
        {34, "TrapWall",
         [](GameObject& go) {
             int length = go.GetComponent<TrapWallGroup>()->length;
             EXPECT_TRUE(length >= 6 && length <= 8) << length;
         }},
        {15, "TrapThorn", [](GameObject& go) { EXPECT_EQ(go.GetComponent<::TrapThorn>()->thornNumber, 5); }},
    };
    for (const FinalCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.crowdSize) + " " + c.obstacle);
        // The crowd is emptied for each case because SetCrowdSize only adds; otherwise the second
        // case would have 15 + 34 soldiers.
        while (crowdObject->transform().childCount() > 0)
            DestroyImmediate(crowdObject->children().back().get());
        SetCrowdSize(c.crowdSize);
        // Counted before the search, so a tile laid by any of its tries would show up in the
        // comparison below.
        size_t tiles = map->mapPlatformPool->children().size();
        // The prediction starts at 7, which is none of the crowd sizes used here, so an obstacle
        // sized from the wrong number would stand out.
        ASSERT_TRUE(FindSeed(
            7, [&] { map->SpawnFinalObstacle(); }, [&] { return LastObstacle()->name() == c.obstacle; }));
        GameObject& go = *LastObstacle();
        c.check(go);
        // It rises from below the road and lays no floor; the prediction is left alone.
        EXPECT_FLOAT_EQ(go.transform().position().y, -5.f);
        EXPECT_FLOAT_EQ(go.transform().position().z, 190.f);
        EXPECT_EQ(map->mapPlatformPool->children().size(), tiles);
        EXPECT_EQ(p(), 7);
    }
    // Only the last case's obstacle is still there, as each search clears the pool. It must have
    // climbed from -5 to road level within 0.4 seconds.
    world.Step(0.4);
    EXPECT_FLOAT_EQ(LastObstacle()->transform().position().y, 0.f);
}

}  // namespace
