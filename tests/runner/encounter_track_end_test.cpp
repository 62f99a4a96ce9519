/*
 * Checks the decision made at the end of the track, where a crowd either meets one more obstacle
 * or sprints on. The fixture builds the player rig, the track and the curved world, and calls the
 * check's trigger handler directly instead of running the rig there. The outcome depends on crowd
 * size and level, and shows in the obstacle pool, the forward speed and the soldiers' animators. A
 * triggered check stays so until it is restarted, by a direct call or by the round restart event.
 */
#include <gtest/gtest.h>

#include "content/track/TrackTemplates.h"
#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "runner/CheckRoad9.h"
#include "tests/runner/encounter_support.h"
#include "track/CurveWorld.h"
#include "track/MapManager.h"

using namespace platform;
using namespace encounter_test;

namespace {

class TrackEndTest : public EncounterTest {
  protected:
    void SetUp() override {
        EncounterTest::SetUp();
        // The rig stands still, so nothing but Enter sets off the check.
        rig.forward->moveSpeed = 0;
        map = content::BuildTrack()->GetComponent<MapManager>();
        curve = GameObject::Create("CurveWorld")->AddComponent<CurveWorld>();
        check = map->gameObject().GetComponentInChildren<CheckRoad9>();
        Step();
    }
    // The level is shared static state and would carry over into later tests.
    void TearDown() override { VariableSystem::currentLevel(1); }

    // A crowd member walking into the check.
    void Enter() {
        auto* body = Member(0).GetComponent<Collider>();
        check->OnTriggerEnter(*body);
    }

    MapManager* map = nullptr;
    CurveWorld* curve = nullptr;
    CheckRoad9* check = nullptr;
};

TEST_F(TrackEndTest, BigCrowdsFromLevelTenMeetALastObstacleOthersSprint) {
    struct Case {
        int crowd;
        int level;
        bool finalObstacle;
    };
    // Both limits must be met: 11 soldiers on level 10 just pass, 10 soldiers fail even on level
    // 20, and 50 fail on level 9.
    for (Case c : {Case{11, 10, true}, Case{10, 20, false}, Case{50, 9, false}}) {
        SCOPED_TRACE(testing::Message() << c.crowd << " on level " << c.level);
        // DestroyImmediate takes the child out at once, so the count falls and the loop ends.
        while (map->mapObstaclePool->transform().childCount() > 0)
            DestroyImmediate(&map->mapObstaclePool->transform().GetChild(0)->gameObject());
        rig.forward->moveSpeed = 0;
        check->RestartCheck();
        SetCrowd(c.crowd);
        VariableSystem::currentLevel(c.level);
        curve->startTurn = curve->currentTurn = -0.2f;

        Enter();
        EXPECT_EQ(check->isTriggered, c.finalObstacle);
        EXPECT_EQ(map->mapObstaclePool->transform().childCount(), c.finalObstacle ? 1 : 0);
        EXPECT_FLOAT_EQ(rig.forward->moveSpeed, c.finalObstacle ? 0 : 2 * rig.forward->defaultMoveSpeed);
        // The last member stands for the whole crowd having been sped up.
        const float anim = Member(c.crowd - 1).GetComponent<Animator>()->speed;
        EXPECT_FLOAT_EQ(anim, c.finalObstacle ? 1 : 2);
        EXPECT_FLOAT_EQ(curve->startTurn, 0) << "the world straightens either way";

        // The next member: a sprint repeats at the same speed, a raised obstacle is not raised twice.
        Enter();
        EXPECT_EQ(map->mapObstaclePool->transform().childCount(), c.finalObstacle ? 1 : 0);
        EXPECT_FLOAT_EQ(rig.forward->moveSpeed, c.finalObstacle ? 0 : 2 * rig.forward->defaultMoveSpeed);
        // Soldiers are carried over to the next case, so a doubled animation speed has to be
        // undone here.
        for (int i = 0; i < CrowdSize(); ++i) Member(i).GetComponent<Animator>()->speed = 1;
    }
}

TEST_F(TrackEndTest, ARoundRestartReArmsTheCheck) {
    check->isTriggered = true;
    EventManager::OnRestartRound.Raise();
    EXPECT_FALSE(check->isTriggered);

    // Switched off, it no longer listens.
    check->isTriggered = true;
    check->gameObject().SetActive(false);
    EventManager::OnRestartRound.Raise();
    EXPECT_TRUE(check->isTriggered);
}

}  // namespace
