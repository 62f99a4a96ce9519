/*
 * Tests how GameManager turns a level number into a scene, and how its weighted draw picks an
 * index. Choose is checked alone, first with given numbers and then with a seeded random source.
 * The loading tests use nine hand-made templates for levels 1 to 9 and the track of MapManager for
 * later ones; in both cases the grid is placed before the arena and given an enemy formation. A
 * replaced hand-made level stays in the scene until the frame ends, so counting levels has to
 * allow for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/track/TrackTemplates.h"
#include "core/EventManager.h"
#include "core/FirstLevels.h"
#include "core/GameManager.h"
#include "core/VariableSystem.h"
#include "merge/GridManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "tests/support/world_fixture.h"
#include "track/CurveWorld.h"
#include "track/MapManager.h"

using namespace platform;

namespace {

TEST(GameManagerChooseTest, WalksTheWeightsWithTheDrawnNumber) {
    const std::vector<float> bend{25, 50, 25};
    struct Case {
        float random;
        int index;
    };
    // The weights add up to 100, so 0.2499 becomes 24.99 and falls within the first 25. 0.25
    // becomes exactly 25, which already belongs to the second weight, and 0.75 likewise opens the
    // third.
    for (Case c :
         {Case{0, 0}, Case{0.2499f, 0}, Case{0.25f, 1}, Case{0.7499f, 1}, Case{0.75f, 2}, Case{1, 2}})
        EXPECT_EQ(GameManager::Choose(bend, c.random), c.index) << c.random;

    EXPECT_EQ(GameManager::Choose(std::vector<float>{0, 0, 0}, 0.5f), 2);  // nothing hit: the last
    // The total is 4, so 0.25 gives 1. That uses up the first weight exactly, the zero weight
    // cannot be hit, and index 2 is chosen.
    EXPECT_EQ(GameManager::Choose(std::vector<float>{1, 0, 3}, 0.25f), 2);
    // With no weights there is no valid index, so callers must check for -1 before using the
    // result.
    EXPECT_EQ(GameManager::Choose(std::vector<float>{}, 0.5f), -1);
}

TEST(GameManagerChooseTest, DrawsFromTheGamesRandomSource) {
    const std::vector<float> bend{25, 50, 25};
    int seen[3] = {0, 0, 0};
    // The fixed seed makes the run repeatable. About 100, 200 and 100 hits are expected, so the
    // comparisons below leave ample room.
    Random::InitState(7);
    for (int i = 0; i < 400; ++i) {
        int k = GameManager::Choose(bend);
        // These stop the test before k is used as an index into seen.
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 2);
        ++seen[k];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], seen[0]);
    EXPECT_GT(seen[2], 0);
}

// A hand-made level: its own arena 200 ahead, and FirstLevels to place the grid in front of it.
struct HandMadeMarker : Component {
    int index = 0;
};
Template HandMadeLevel(int index) {
    // index is captured by value because the template is built later, after this function has
    // returned.
    return Template("HandMade" + std::to_string(index), [index](GameObject& root) {
        root.AddComponent<HandMadeMarker>()->index = index;
        GameObject* arena = GameObject::Create("Arena", &root);
        arena->transform().SetLocalPosition({0, 0, 200});
        root.AddComponent<FirstLevels>()->arenaTranform = arena;
    });
}

class GameManagerLoadLevelTest : public test_support::WorldTest {
  protected:
    void SetUp() override {
        PlayerPrefs::Close();
        container = GameObject::Create("Level")->AddComponent<EventManager>();
        track = content::BuildTrack();
        map = track->GetComponent<MapManager>();
        curve = GameObject::Create("CurveWorld")->AddComponent<CurveWorld>();

        GameObject* crowdObject = GameObject::Create("Crowd");
        crowd = crowdObject->AddComponent<CharacterNumberControl>();
        crowd->defaultCharacter = Template("Soldier", [](GameObject&) {});
        GameObject::Create("PlayerManager")->AddComponent<PlayerManager>()->characterNumberControl = crowd;

        GameObject* gridObject = GameObject::Create("Grid");
        grid = gridObject->AddComponent<GridManager>();
        grid->friendPool = GameObject::Create("FriendPool", gridObject);
        grid->enemyPool = GameObject::Create("EnemyPool", gridObject);

        game = GameObject::Create("Game")->AddComponent<GameManager>();
        for (int i = 0; i < 9; ++i) game->first9Level.push_back(HandMadeLevel(i));
        // Ten formations serve levels 1 to 10, level n using entry n - 1.
        for (int i = 0; i < 10; ++i) game->enemyDataSOList.push_back(std::make_shared<EnemyDataSO>());
        Step();  // MapManager starts before the first level is built
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Stores the number as the current level before loading, so that code reading the saved value
    // agrees with the argument.
    void Load(int level) {
        VariableSystem::currentLevel(level);
        game->LoadLevel(level);
    }
    // Leaves out levels already marked for destruction, since they remain children of the
    // container until the frame ends.
    std::vector<HandMadeMarker*> LevelsUnderContainer() const {
        std::vector<HandMadeMarker*> out;
        for (auto& child : container->gameObject().children())
            if (auto* m = child->GetComponent<HandMadeMarker>(); m && !child->IsDestroyRequested())
                out.push_back(m);
        return out;
    }

    EventManager* container = nullptr;
    GameObject* track = nullptr;
    MapManager* map = nullptr;
    CurveWorld* curve = nullptr;
    CharacterNumberControl* crowd = nullptr;
    GridManager* grid = nullptr;
    GameManager* game = nullptr;
};

TEST_F(GameManagerLoadLevelTest, TheNinthLevelIsHandMadeStraightAndWithoutTheTracksArena) {
    Load(12);  // a bent, generated level first
    // Forces a known bend, so that the 0 expected after loading level 9 cannot be left over from a
    // random draw of zero.
    curve->ImmediatelyChangeCurve(0.2f);
    Load(9);
    auto levels = LevelsUnderContainer();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->index, 8);
    EXPECT_EQ(curve->currentTurn, 0);
    EXPECT_FALSE(map->arenaPrefab->activeSelf());
    // Two children belong to the pool even without roads; a generated level adds eight more,
    // giving the 10 seen in other tests.
    EXPECT_EQ(map->mapPlatformPool->transform().childCount(), 2);  // no track is built
    EXPECT_EQ(map->mapObstaclePool->transform().childCount(), 0);
    EXPECT_EQ(grid->enemyData, game->enemyDataSOList[8]);
    // The arena stands at 200 and the grid 2.4 in front of it. The generated level below keeps the
    // same distance, with 220 and 217.6.
    EXPECT_FLOAT_EQ(grid->transform().position().z, 197.6f);

    Load(3);  // the old level goes at the end of the frame
    Step();
    levels = LevelsUnderContainer();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->index, 2);
    // Counts the raw children, unlike the helper, to confirm that the old level is really gone
    // after the Step.
    EXPECT_EQ(container->gameObject().children().size(), 1u);
}

TEST_F(GameManagerLoadLevelTest, TheTenthLevelIsGeneratedWithTheArenaAtTheEndOfEightRoads) {
    Load(10);
    EXPECT_TRUE(LevelsUnderContainer().empty());
    EXPECT_EQ(map->mapPlatformPool->transform().childCount(), 10);
    EXPECT_EQ(map->mapObstaclePool->transform().childCount(), 8);
    EXPECT_TRUE(map->arenaPrefab->activeSelf());
    EXPECT_FLOAT_EQ(map->arenaPrefab->transform().position().z, 220);
    EXPECT_FLOAT_EQ(grid->transform().position().z, 217.6f);
    EXPECT_EQ(grid->enemyData, game->enemyDataSOList[9]);
    EXPECT_LE(std::abs(curve->currentTurn), 0.3f);
}

TEST_F(GameManagerLoadLevelTest, LevelsPastTheFormationListUseTheLastFormation) {
    // 11 is the first level past the end: its entry would be index 10, but the last one is 9.
    for (int level : {11, 40, 1000}) {
        Load(level);
        EXPECT_EQ(grid->enemyData, game->enemyDataSOList.back()) << level;
    }
}

TEST_F(GameManagerLoadLevelTest, ReloadingAGeneratedLevelReplacesTheOldTrack) {
    for (int i = 0; i < 3; ++i) {
        Load(12);
        // No Step runs between the loads, so the old roads must leave the pool at once. If they
        // waited for the frame to end, the second load would count 18.
        EXPECT_EQ(map->mapPlatformPool->transform().childCount(), 10);
        EXPECT_EQ(map->mapObstaclePool->transform().childCount(), 8);  // one obstacle per road
    }
}

TEST_F(GameManagerLoadLevelTest, AMissingFormationOrABadLevelNumberIsReportedNotFatal) {
    // Level 5 would need index 4, but the last entry is now 2, which is used after the error is
    // logged.
    game->enemyDataSOList.resize(3);
    LogCapture log;
    Load(5);  // hand-made, but only three formations
    EXPECT_TRUE(log.ContainsError("enemy formation"));
    EXPECT_EQ(grid->enemyData, game->enemyDataSOList[2]);

    log.Clear();
    // Calls LoadLevel directly, so the saved level stays at 5 and only the argument is out of
    // range. The first level is built in its place.
    game->LoadLevel(0);
    EXPECT_EQ(log.Count(LogKind::Error), 1);
    ASSERT_EQ(LevelsUnderContainer().size(), 1u);
    EXPECT_EQ(LevelsUnderContainer()[0]->index, 0);

    game->enemyDataSOList.clear();
    log.Clear();
    Load(20);
    EXPECT_TRUE(log.ContainsError("enemy formation list is empty"));
    // With no formation to fall back on, the grid is cleared and does not keep the one from the
    // previous level.
    EXPECT_EQ(grid->enemyData, nullptr);
}

TEST(GameManagerStartTest, LogsTheSystemLanguageBuildsTheLevelAndSwitchesTheDefaultPlatformsOn) {
    PlayerPrefs::Close();
    World world;
    Device::SetLanguage(SystemLanguage::Vietnamese);
    GameObject::Create("Level")->AddComponent<EventManager>();
    auto* game = GameObject::Create("Game")->AddComponent<GameManager>();
    game->first9Level = {HandMadeLevel(0)};
    GameObject* platformObject = GameObject::Create("DefaultPlatform");
    platformObject->SetActive(false);
    game->defaultPlatform = {platformObject};
    // Must exist before the Step, because the start of the GameManager, and with it the language
    // message, runs inside it.
    LogCapture log;
    world.Step(0.02);
    EXPECT_TRUE(log.Contains("This system is in Vietnamese"));
    EXPECT_EQ(FindObjectsOfType<HandMadeMarker>().size(), 1u);
    EXPECT_TRUE(platformObject->activeSelf());
    // This test has no fixture, so it restores the language and closes the prefs itself.
    Device::Reset();
    PlayerPrefs::Close();
}

}  // namespace
