/*
 * Checks the finished track content against the real template and level data: the generated track,
 * the hand-made levels, the environment and the floor materials they share. The fixture supplies a
 * crowd and a PlayerManager that refers to it, and a test then builds content, calls Step so that
 * components run, and looks at the resulting objects. The two tests that sweep over seeds set the
 * global random generator at the start of each pass, so a failure can be repeated from the seed in
 * its message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "content/track/LevelData.h"
#include "content/track/TrackTemplates.h"
#include "core/FirstLevels.h"
#include "platform/engine/Engine.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "tests/support/world_fixture.h"
#include "track/ChoiceClaimObstacle.h"
#include "track/EnviromentManager.h"
#include "track/MapManager.h"
#include "track/ObstaclesManager.h"
#include "track/Platform.h"

using namespace platform;

namespace {

class TrackContentTest : public test_support::WorldTest {
  protected:
    TrackContentTest() : WorldTest(test_support::kDisplayFrame) {}
    void SetUp() override {
        crowdObject = GameObject::Create("Crowd");
        // The object is inactive before the component is added, so the crowd takes no part as an
        // active object; the tests only set its fields and give it children.
        crowdObject->SetActive(false);
        crowd = crowdObject->AddComponent<CharacterNumberControl>();
        GameObject::Create("Rig")->AddComponent<PlayerManager>()->characterNumberControl = crowd;
    }
    GameObject* crowdObject = nullptr;
    CharacterNumberControl* crowd = nullptr;
};

TEST_F(TrackContentTest, TrackContainerBuildsGeneratedTracksFromItsTemplates) {
    GameObject* track = content::BuildTrack();
    auto* map = track->GetComponent<MapManager>();
    ASSERT_NE(map, nullptr);
    // A fresh track holds two platforms and a hidden arena; generation below must bring the count
    // to exactly ten.
    EXPECT_EQ(map->mapPlatformPool->children().size(), 2u);
    EXPECT_FALSE(map->arenaPrefab->activeSelf());
    Step(1);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        // Obstacles and platforms of the previous seed go first, otherwise they would be counted
        // in with the new ones and the platform total would pass ten.
        map->mapObstaclePool->GetComponent<ObstaclesManager>()->ClearObstacles();
        map->ClearMap();
        // Put back to 1 for each seed, so that every track is generated from the same predicted
        // crowd size.
        crowd->predictChacNumber = 1;
        ASSERT_TRUE(map->AutoGenLevel()) << "seed " << seed;
        EXPECT_EQ(map->mapPlatformPool->children().size(), 10u);
        Step(2);  // every obstacle sets itself up from what the assembly wrote
    }
    // A big crowd near the end gets the last obstacle.
    for (int i = 0; i < 30; ++i) GameObject::Create("Soldier", crowdObject);
    map->SpawnFinalObstacle();
    Step(30);
    // The last child is taken as the final obstacle, so this relies on new obstacles being
    // appended to the pool. Thirty steps give it time to come to rest at height 0.
    EXPECT_FLOAT_EQ(map->mapObstaclePool->children().back()->transform().position().y, 0.f);
    EXPECT_GE(map->spawnTrapEffect->playCount(), 1);
}

// Templates and level designs are matched by index: template n is compared with entry n of the
// loaded levels, so both must keep the same order.
TEST_F(TrackContentTest, HandMadeLevelsHoldTheirWholeTrackAndArena) {
    std::string error;
    auto levels = content::LoadFirstLevels(QT_CONTENT_DIR, error);
    ASSERT_TRUE(levels) << error;
    auto templates = content::FirstLevelTemplates(QT_CONTENT_DIR, error);
    ASSERT_EQ(templates.size(), 9u) << error;
    GameObject* container = GameObject::Create("Levels");
    for (size_t n = 0; n < templates.size(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        GameObject* level = Instantiate(templates[n], container);
        auto* first = level->GetComponent<FirstLevels>();
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->arenaTranform);
        EXPECT_FLOAT_EQ(first->arenaTranform->transform().position().z, 220.f);
        EXPECT_TRUE(first->arenaTranform->transform().IsChildOf(level->transform()));

        // The gate pairs show what the level file says.
        size_t gateIndex = 0;
        // The gates found in the level are paired with the gate roads in file order. With roads
        // trap, gate, enemy, gate, the second road checks gates[0] and the fourth checks gates[1].
        auto gates = level->GetComponentsInChildren<ChoiceClaimObstacle>();
        for (const content::RoadDesign& road : (*levels)[n].roads) {
            if (road.obstacle != content::RoadDesign::Obstacle::Gate) continue;
            ASSERT_LT(gateIndex, gates.size());
            ChoiceClaimObstacle* gate = gates[gateIndex++];
            EXPECT_EQ(gate->option1Text->text,
                      ChoiceClaimObstacle::Label(road.option1.choice, road.option1.value));
            EXPECT_EQ(gate->isOneOptionOnly, road.isOneOptionOnly);
        }
        // The assertion inside the loop catches too few gates; this one catches gates that no road
        // asked for.
        EXPECT_EQ(gateIndex, gates.size());
        EXPECT_GE(level->GetComponentsInChildren<Platform>().size(), 6u);
        Step(2);
        Destroy(level);
        // A step after Destroy lets the removal take effect before the next level is put into the
        // same container.
        Step(1);
    }
}

TEST_F(TrackContentTest, LevelsGrowInDifficulty) {
    std::string error;
    auto levels = content::LoadFirstLevels(QT_CONTENT_DIR, error);
    ASSERT_TRUE(levels) << error;
    // Hazards: every road that can cost soldiers (traps, enemies, turrets, gates with a losing side).
    auto hazards = [](const content::LevelDesign& level) {
        // A road adds at most one, since a bool is summed: a gate with minus on both sides counts
        // once, and a trap, a turret and such a gate make 3.
        int n = 0;
        for (const auto& road : level.roads) {
            using O = content::RoadDesign::Obstacle;
            bool losing =
                road.obstacle == O::Gate &&
                (road.option1.choice == KindOfChoice::minus || road.option1.choice == KindOfChoice::divine ||
                 road.option2.choice == KindOfChoice::minus || road.option2.choice == KindOfChoice::divine);
            n += road.obstacle == O::Trap || road.obstacle == O::EnemyMelee ||
                 road.obstacle == O::EnemyRanged || road.obstacle == O::Turret || losing;
        }
        return n;
    };
    // Neighbours may be equal but must not drop: counts of 2, 2, 3 pass and 2, 3, 2 fail. The
    // check after the loop is strict, so levels that are all equally hard fail too.
    for (size_t i = 1; i < levels->size(); ++i) EXPECT_GE(hazards((*levels)[i]), hazards((*levels)[i - 1]));
    EXPECT_LT(hazards(levels->front()), hazards(levels->back()));
}

TEST_F(TrackContentTest, EnvironmentListsFiveBackgroundsAndBendsTheTrack) {
    GameObject* env = content::BuildEnvironment();
    auto* manager = env->GetComponentInChildren<EnviromentManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->backGroudPrefabs.size(), 5u);
    EXPECT_EQ(manager->fogColor.size(), 5u);
    // The position matters as well as the count: index 2 has to be the lava background.
    EXPECT_EQ(manager->backGroudPrefabs[2]->name(), "Lava");
    Step(1);
    EXPECT_TRUE(manager->fogMask->gameObject().activeSelf());
}

// Whatever floor the road shows (its tiles, the scene's start and end platforms, the pieces a trap
// brings) wears the background's floor from the first level on: the scene builds the track before
// the environment, as the main scene does.
TEST_F(TrackContentTest, EveryFloorWearsTheBackgroundsLookFromTheFirstLevel) {
    const auto& tops = content::Materials().floorTop;  // Default, Galaxy, Lava, Rainbow
    // Maps a background to the floor material it should bring. A kind without a case of its own
    // expects the default floor, tops[0].
    auto expected = [&](BackGround kind) {
        switch (kind) {
            case BackGround::Galaxy:
                return tops[1];
            case BackGround::Lava:
                return tops[2];
            case BackGround::Rainbow:
                return tops[3];
            default:
                return tops[0];
        }
    };
    // Counts the seeds whose background has its own floor. If every seed drew a default one, the
    // comparisons below could pass without any floor having been changed, so the end of the test
    // requires at least one.
    int withOwnFloor = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        Random::InitState(seed);
        GameObject* track = content::BuildTrack();
        GameObject* env = content::BuildEnvironment();
        auto* map = track->GetComponent<MapManager>();
        // The three traps are placed by hand under the obstacle pool, so their floors are present
        // for every seed and can be told from the scene's by their parent.
        for (const Template* trap : {&map->TrapFoldBridge, &map->TrapPingPongpit, &map->TrapPitGroup})
            Instantiate(*trap, map->mapObstaclePool.Get());
        Step(1);
        const BackGround kind = env->GetComponentInChildren<EnviromentManager>()->backGround;
        withOwnFloor += expected(kind) != tops[0];
        int sceneFloors = 0, trapFloors = 0;
        for (auto* r : track->GetComponentsInChildren<MeshRenderer>()) {
            const MaterialPtr m = r->sharedMaterial();
            // Renderers with none of the four floor materials are not floors and are skipped. A
            // floor with some other material would be skipped too, which is why the totals are
            // checked after the loop.
            if (std::find(std::begin(tops), std::end(tops), m) == std::end(tops)) continue;
            const bool ofTrap = r->transform().IsChildOf(map->mapObstaclePool->transform());
            (ofTrap ? trapFloors : sceneFloors)++;
            EXPECT_EQ(m, expected(kind)) << r->gameObject().name() << (ofTrap ? " of a trap" : " of the scene")
                                         << ", seed " << seed;
        }
        EXPECT_EQ(sceneFloors, 2) << "the start and end platforms";
        EXPECT_GE(trapFloors, 3) << "the floors the traps bring";
        // Removed at once rather than at a later step, so the next seed's track and environment
        // start without the old ones beside them.
        DestroyImmediate(track);
        DestroyImmediate(env);
    }
    EXPECT_GT(withOwnFloor, 0) << "no seed drew a background with a floor of its own";
}

}  // namespace
