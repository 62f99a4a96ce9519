/*
 * Checks how the track's surroundings follow the game state: the background and fog, the platform
 * materials, the bend of the road, timed switch-off and emptying the obstacle pool. The background
 * tests share one path: the manager picks a kind and shows its list entry, and platforms copy the
 * matching material when they start or when OnRestartRound is raised. Each test builds its scene
 * in code inside a world and moves time by hand, so start-up and animation only happen when a step
 * is made. Saved preferences are wiped before the background and curve tests, because a leftover
 * quality level would change the result.
 */
#include <gtest/gtest.h>

#include <map>

#include "ads/SX_Interface.h"
#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "tests/support/world_fixture.h"
#include "track/CurveWorld.h"
#include "track/DeacticePooledObject.h"
#include "track/EnviromentManager.h"
#include "track/ObstaclesManager.h"
#include "track/Platform.h"

using namespace platform;

namespace {

class EnvironmentTest : public test_support::WorldTest {
  protected:
    EnvironmentTest() : WorldTest(test_support::kDisplayFrame) {}
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        GameObject* root = GameObject::Create("Environment");
        env = root->AddComponent<EnviromentManager>();
        // Listed Default, Galaxy, Lava, Rain, Rainbow.
        const char* names[] = {"Default", "Galaxy", "Lava", "Rain", "Rainbow"};
        for (int i = 0; i < 5; ++i) {
            env->backGroudPrefabs.push_back(GameObject::Create(names[i], root));
            // Each list entry gets its own red level, so a fog colour tells which index was used:
            // Lava at index 2 gives 0.2, Rainbow at index 4 gives 0.4.
            env->fogColor.push_back(Color{0.1f * static_cast<float>(i), 0, 0, 1});
        }
        env->fogMask = GameObject::Create("Fog")->AddComponent<Image>();

        GameObject* tile = GameObject::Create("Tile");
        floor = tile->AddComponent<Platform>();
        floor->sidePlatform.push_back(GameObject::Create("Side", tile)->AddComponent<MeshRenderer>());
        floor->topPlatform.push_back(GameObject::Create("Top", tile)->AddComponent<MeshRenderer>());
        // Eight separate material objects share the name "m". The tests compare the pointers, so a
        // side material can't pass for a top one, nor one look for another. There is no pair for
        // Rain, which wears the default look.
        for (auto* m : {&floor->sideDefaultMaterial, &floor->topDefaultMaterial, &floor->sideGalaxyMaterial,
                        &floor->topGalaxyMaterial, &floor->sideLavaMaterial, &floor->topLavaMaterial,
                        &floor->sideRainbowMaterial, &floor->topRainbowMaterial})
            *m = Material::Create("m");
    }
    MaterialPtr Side() const { return floor->sidePlatform[0]->sharedMaterial(); }
    MaterialPtr Top() const { return floor->topPlatform[0]->sharedMaterial(); }
    // Returns -1 when no background is active. If several are active, the expectation records a
    // failure and the last index is returned, so a caller's own check still runs.
    int ShownIndex() const {
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (env->backGroudPrefabs[static_cast<size_t>(i)]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "only one background at a time";
                shown = i;
            }
        return shown;
    }

    EnviromentManager* env = nullptr;
    Platform* floor = nullptr;
};

struct BackGroundCase {
    BackGround kind;
    int listIndex;
    // Pointers to members let the case table name a material field before any platform exists. The
    // test applies them to the fixture's floor once SetUp has filled it.
    MaterialPtr Platform::*side;
    MaterialPtr Platform::*top;
};

class BackGroundKinds : public EnvironmentTest, public ::testing::WithParamInterface<BackGroundCase> {};

// The lists run Default, Galaxy, Lava, Rain, Rainbow while the kinds run ... Rain 2, Rainbow 3, Lava 4.
TEST_P(BackGroundKinds, ShowTheirListEntryAndPlatformLook) {
    const BackGroundCase& c = GetParam();
    // Lava shows why the mapping matters: its kind is 4 but its entry stands at 2, so using the
    // kind as an index would show Rainbow.
    EXPECT_EQ(EnviromentManager::ListIndex(c.kind), c.listIndex);
    env->ShowBackGround(c.kind);
    EXPECT_EQ(env->backGround, c.kind);
    EXPECT_EQ(ShownIndex(), c.listIndex);
    EXPECT_EQ(env->fogMask->color, env->fogColor[static_cast<size_t>(c.listIndex)]);
    // Platforms pick the look up when the restart raises its event.
    EventManager::OnRestartRound.Raise();
    EXPECT_EQ(Side(), floor->*c.side);
    EXPECT_EQ(Top(), floor->*c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackGroundKinds,
    ::testing::Values(
        BackGroundCase{BackGround::Default, 0, &Platform::sideDefaultMaterial, &Platform::topDefaultMaterial},
        BackGroundCase{BackGround::Galaxy, 1, &Platform::sideGalaxyMaterial, &Platform::topGalaxyMaterial},
        BackGroundCase{BackGround::Rain, 3, &Platform::sideDefaultMaterial, &Platform::topDefaultMaterial},
        BackGroundCase{BackGround::Rainbow, 4, &Platform::sideRainbowMaterial, &Platform::topRainbowMaterial},
        BackGroundCase{BackGround::Lava, 2, &Platform::sideLavaMaterial, &Platform::topLavaMaterial}));

TEST_F(EnvironmentTest, RandomBackGroundsShowTheMatchingEntryAndPlatformsFollowAtStart) {
    Step();  // both start: the manager draws a background, the platform dresses in it
    EXPECT_EQ(ShownIndex(), EnviromentManager::ListIndex(env->backGround));
    int seen = 0;
    // Every drawn kind sets its own bit in the mask, and five kinds fill bits 0 to 4. Reseeding
    // before each draw keeps the result the same on every run, and 60 seeds must be enough to meet
    // all five.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        Random::InitState(seed);
        env->SpawnRandomBackGround();
        EXPECT_EQ(ShownIndex(), EnviromentManager::ListIndex(env->backGround));
        seen |= 1 << static_cast<int>(env->backGround);
    }
    EXPECT_EQ(seen, 0b11111);
}

// The scene's own platforms start before the manager draws the first background, and the first
// level comes with no restart: they must still wear that background, as the road tiles do.
TEST_F(EnvironmentTest, PlatformsThatStartedFirstWearTheFirstBackground) {
    // The manager is held back so that the step starts the platform alone. With both active, the
    // order of their starts would decide what the platform wears.
    env->gameObject().SetActive(false);
    Step();  // the platform starts, dressed for the default look
    ASSERT_EQ(Top(), floor->topDefaultMaterial);
    uint64_t seed = 1;
    // The loop repeats the manager's draw, a Range(0, 5) straight after seeding, to know its
    // result beforehand. Default and Rain are passed over because both leave the default floor,
    // which would hide a platform that never changed.
    for (;; ++seed) {  // a seed whose first draw has a floor of its own
        Random::InitState(seed);
        const auto kind = static_cast<BackGround>(Random::Range(0, 5));
        if (kind != BackGround::Default && kind != BackGround::Rain) break;
    }
    // The trial draw has moved the generator on, so it is seeded again for the manager to draw the
    // same number.
    Random::InitState(seed);
    env->gameObject().SetActive(true);
    Step();
    const std::map<BackGround, MaterialPtr> tops = {{BackGround::Galaxy, floor->topGalaxyMaterial},
                                                   {BackGround::Rainbow, floor->topRainbowMaterial},
                                                   {BackGround::Lava, floor->topLavaMaterial}};
    // Fails cleanly if the manager drew another kind than the trial did, for example after an
    // extra random call in its start. Without it, at() would throw.
    ASSERT_TRUE(tops.count(env->backGround));
    EXPECT_EQ(Top(), tops.at(env->backGround));
}

TEST_F(EnvironmentTest, DisabledPlatformNoLongerFollowsRestarts) {
    env->ShowBackGround(BackGround::Galaxy);
    floor->gameObject().SetActive(false);
    EventManager::OnRestartRound.Raise();
    // No step has run, so the platform hasn't started and its side has no material yet. It would
    // have one here if the inactive platform had heard the event.
    EXPECT_EQ(Side(), nullptr);
    floor->gameObject().SetActive(true);
    EventManager::OnRestartRound.Raise();
    EXPECT_EQ(Side(), floor->sideGalaxyMaterial);
}

class CurveWorldTest : public test_support::WorldTest {
  protected:
    CurveWorldTest() : WorldTest(test_support::kDisplayFrame) {}
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        curve = GameObject::Create("Curve")->AddComponent<CurveWorld>();
        curve->materials = {Material::Create("a"), Material::Create("b")};
        // Starts at 0.05, a value no test asks for, so an untouched material can be told from one
        // that was set to 0 or to a new bend.
        for (auto& m : curve->materials) m->SetFloat(CurveWorld::kTurnProperty, 0.05f);
    }
    float Turn(size_t i) const { return curve->materials[i]->GetFloat(CurveWorld::kTurnProperty); }

    CurveWorld* curve = nullptr;
};

TEST_F(CurveWorldTest, ImmediateBendOnlyOnCapableDevices) {
    // Two conditions are tried in turn: quality level 0 blocks the bend, and at level 1 a weak
    // device still does. Once both are lifted, every material takes the value and startTurn
    // records it.
    PlayerPrefs::SetInt("QualityLevel", 0);
    curve->ImmediatelyChangeCurve(0.2f);
    EXPECT_FLOAT_EQ(Turn(0), 0.05f);
    EXPECT_FLOAT_EQ(curve->currentTurn, 0.f);

    PlayerPrefs::SetInt("QualityLevel", 1);
    auto* facade = GameObject::Create("Facade")->AddComponent<SX_Interface>();
    facade->isWeakDevice = true;
    curve->ImmediatelyChangeCurve(0.2f);
    EXPECT_FLOAT_EQ(Turn(1), 0.05f);

    facade->isWeakDevice = false;
    curve->ImmediatelyChangeCurve(0.2f);
    EXPECT_FLOAT_EQ(Turn(0), 0.2f);
    EXPECT_FLOAT_EQ(Turn(1), 0.2f);
    EXPECT_FLOAT_EQ(curve->startTurn, 0.2f);
}

TEST_F(CurveWorldTest, SmoothResetPassesThroughAndEndsStraight) {
    curve->ImmediatelyChangeCurve(-0.25f);
    curve->SmoothResetCurve();
    bool between = false;
    // No quality level is set and no SX_Interface exists here, yet the bend must take. The turn
    // has to stay within -0.25 to 0, still be negative after 31 steps, and be exactly 0 by the
    // 70th.
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        float t = Turn(0);
        EXPECT_GE(t, -0.25f);
        EXPECT_LE(t, 0.f);
        between |= t > -0.25f && t < 0.f;
        if (frame == 30) {
            EXPECT_LT(t, 0.f) << "still bending half way";
        }
    }
    EXPECT_TRUE(between);
    EXPECT_FLOAT_EQ(Turn(0), 0.f);
    EXPECT_FLOAT_EQ(Turn(1), 0.f);
}

TEST_F(CurveWorldTest, NewBendStopsAStraighteningInProgress) {
    curve->ImmediatelyChangeCurve(-0.25f);
    curve->SmoothResetCurve();
    world.Step(0.1);
    curve->ImmediatelyChangeCurve(0.3f);
    // Waits long enough for a reset that was still running to pull the turn back to 0, so holding
    // 0.3 shows it was stopped.
    Step(70);
    EXPECT_FLOAT_EQ(curve->currentTurn, 0.3f);
    EXPECT_FLOAT_EQ(Turn(0), 0.3f);
}

// The delay is bracketed: still on after 1.9 seconds, off after 2.04. Showing the object again
// must restart the full delay, so the second round has the same limits.
TEST(DeacticePooledObject, SwitchesOffAfterItsDelayEachTimeItIsShown) {
    World world;
    const test_support::Stepper frames(world);
    GameObject* effect = GameObject::Create("Effect");
    effect->AddComponent<DeacticePooledObject>();
    frames.StepThrough(1.9);
    EXPECT_TRUE(effect->activeSelf());
    frames.StepThrough(0.14);
    EXPECT_FALSE(effect->activeSelf());
    effect->SetActive(true);
    frames.StepThrough(1.9);
    EXPECT_TRUE(effect->activeSelf());
    frames.StepThrough(0.14);
    EXPECT_FALSE(effect->activeSelf());
}

TEST(ObstaclesManager, ClearObstaclesEmptiesTheContainerAtOnce) {
    World world;
    GameObject* pool = GameObject::Create("Obstacles");
    auto* manager = pool->AddComponent<ObstaclesManager>();
    EXPECT_EQ(ObstaclesManager::instance.Get(), manager);
    // The Ref doesn't keep the object alive: it turns false once the object is destroyed. That
    // proves the child was destroyed and not merely detached, and no step is made in between.
    Ref<GameObject> first = GameObject::Create("a", pool);
    GameObject::Create("b", GameObject::Create("c", pool));
    manager->ClearObstacles();
    EXPECT_TRUE(pool->children().empty());
    EXPECT_FALSE(first);
}

}  // namespace
