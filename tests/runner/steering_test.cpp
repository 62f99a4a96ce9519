/*
 * Checks how dragging a finger over the screen steers the crowd sideways. The fixture builds a
 * player rig without forward speed, plus a camera and a UiManager, and the tests name finger
 * places by world x: Screen turns such a place into a pixel, the input system receives it, and a
 * stepped frame lets the steering react. A drag needs a Press first, because travel is measured
 * from the finger's previous place. SizeCrowd replaces the soldiers and refreshes the bounds,
 * after which Sweep measures how far the crowd can go.
 */
#include <gtest/gtest.h>

#include "content/runner/RunnerTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/InputSystem.h"
#include "runner/CameraFollow.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"
#include "screens/UiManager.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

class CrowdSteeringTest : public test_support::WorldTest {
  protected:
    CrowdSteeringTest() : WorldTest(test_support::kDisplayFrame) {}
    void SetUp() override {
        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        const content::RunnerTemplates soldiers{
            content::SoldierTemplate("Steve", runner_test::Definition(MyClass::Default)),
            content::SoldierTemplate("Melee", runner_test::Definition(MyClass::Melee)),
            content::SoldierTemplate("Ranged", runner_test::Definition(MyClass::Range)),
        };
        rig = content::BuildPlayerRig(soldiers);
        rig.forward->moveSpeed = 0;
        // Limit on either side of the road's middle; the formation's half-width is taken off this
        // 5 to get the crowd's range.
        rig.steering->borderValue = 5;
        content::BuildGameCamera(rig.crowd->gameObject(), rig.steering);
        Step();
    }

    float CrowdX() const { return rig.crowd->transform().localPosition().x; }
    void SetCrowdX(float x) { rig.crowd->transform().SetLocalPosition({x, 0, 0}); }
    // The pixel above sideways place x of the steering surface.
    Vec2 Screen(float x) const {
        // Projected afresh at each call, so a camera that moved in the last frame does not shift
        // the place the finger points at.
        const Vec3 p = rig.steering->cam->WorldToScreenPoint({x, -0.25f, 2});
        return {p.x, p.y};
    }
    void Press(float x) { stepper.Press(Screen(x)); }
    void MoveFinger(float x) { stepper.Move(Screen(x)); }
    // A move delivered by a frame of another length.
    void MoveFinger(float x, double dt) {
        world.input().Move(Screen(x));
        world.Step(dt);
    }
    // Killed soldiers leave without a lose check, so no defeat screen stops the steering.
    void SizeCrowd(int n) {
        // Ends because each removal lowers SoldierCount; child 0 is always the next soldier to go.
        while (rig.crowd->SoldierCount() > 0)
            rig.crowd->DestroyAndRemoveFromList(&rig.crowd->transform().GetChild(0)->gameObject());
        rig.crowd->PlusChacracterRandom(n);
        // Sweep relies on bounds that match the new formation, so they are measured here with no
        // delay, and the Step lets the coroutine run.
        rig.crowd->StartCoroutine(rig.steering->CalculateBound(0));
        Step();
    }
    // Sweeps the finger far to one side and back; returns the smallest and largest crowd x seen.
    std::pair<float, float> Sweep() {
        float lo = CrowdX(), hi = CrowdX();
        Press(0);
        // A step of 0.3 asks for 3 units but a 1/60 s frame grants at most 1.67, so twenty steps
        // allow about 33 units, far more than the road needs.
        for (int i = 1; i <= 20; ++i) {
            MoveFinger(0.3f * static_cast<float>(i));
            hi = std::max(hi, CrowdX());
        }
        for (int i = 19; i >= -20; --i) {
            MoveFinger(0.3f * static_cast<float>(i));
            lo = std::min(lo, CrowdX());
        }
        // Lifts the finger where the last move left it (0.3 x -20 = -6), so the next Press starts
        // a new drag.
        world.input().Release(Screen(-6));
        Step();
        return {lo, hi};
    }

    UiManager* ui = nullptr;
    content::PlayerRig rig;
};

TEST_F(CrowdSteeringTest, TenTimesTheFingersTravelAtABoundedSpeed) {
    Press(0);
    EXPECT_NEAR(rig.steering->endTouchPosition.x, 0, 1e-3);
    // The finger's 0.1 becomes a target of 1, but 0.005 s at 100 units per second covers 0.5.
    MoveFinger(0.1f, 0.005);
    EXPECT_NEAR(rig.steering->distanceToMove, 1, 1e-3);
    EXPECT_NEAR(rig.steering->newPos.x, 1, 1e-3);
    EXPECT_NEAR(CrowdX(), 0.5f, 1e-4) << "at most 100 units per second";
    EXPECT_FLOAT_EQ(rig.steering->currentDirect, 1);
    world.Step(0.005);  // the finger rests: the crowd rests too
    EXPECT_NEAR(CrowdX(), 0.5f, 1e-4);
    // Back by 0.05 asks for -0.5 from where the crowd stands, 0.5, and not from the unreached
    // target 1, so it ends at 0.
    MoveFinger(0.05f, 0.005);
    EXPECT_FLOAT_EQ(rig.steering->currentDirect, -1);
    EXPECT_NEAR(rig.steering->distanceToMove, -0.5f, 1e-3);
    EXPECT_NEAR(CrowdX(), 0, 1e-3);
}

TEST_F(CrowdSteeringTest, RangeKeepsTheFormationOnTheRoad) {
    struct Case {
        int soldiers;
        float lo, hi;
    };
    // Odd crowds below ten are centred; even and full-row crowds lean half a step left, so their
    // range moves half a unit right.
    const Case cases[] = {
        {1, -5, 5}, {3, -4.5f, 4.5f}, {4, -3.75f, 4.75f}, {10, -2.25f, 3.25f}, {11, -2.25f, 3.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        SizeCrowd(c.soldiers);
        // The previous sweep ends at the left limit. Left at -5, the crowd would seed the next
        // case's smallest x below its limit of -4.5.
        SetCrowdX(0);
        const auto [lo, hi] = Sweep();
        EXPECT_NEAR(lo, c.lo, 1e-4);
        EXPECT_NEAR(hi, c.hi, 1e-4);
    }
}

TEST_F(CrowdSteeringTest, AnEmptyCrowdSteersAsAnEvenOne) {
    // Zero counts as even, so the plain range of -5 to 5 moves half a unit right.
    SizeCrowd(0);
    EXPECT_FLOAT_EQ(rig.steering->boundSize, 0);
    const auto [lo, hi] = Sweep();
    EXPECT_NEAR(lo, -4.5f, 1e-4);
    EXPECT_NEAR(hi, 5.5f, 1e-4);
}

TEST_F(CrowdSteeringTest, ACrowdPastTheEdgeMayOnlyComeBack) {
    SizeCrowd(3);
    // Three soldiers may reach 4.5, so 6 lies outside; a push further out must neither move the
    // crowd nor snap it back.
    SetCrowdX(6);
    Press(0);
    MoveFinger(1);  // asks for +10
    EXPECT_NEAR(CrowdX(), 6, 1e-4);
    MoveFinger(-1.5f, 0.25);  // asks for -25; one long frame covers it
    EXPECT_NEAR(rig.steering->newPos.x, -6, 1e-4);
    EXPECT_NEAR(CrowdX(), -6, 1e-4);
}

TEST_F(CrowdSteeringTest, ReleaseClearsTheFingerAndMissesChangeNothing) {
    Press(1);
    MoveFinger(1.2f);
    world.input().Release(Screen(1.2f));
    Step();
    EXPECT_EQ(rig.steering->startTouchPosition, Vec3{});
    EXPECT_EQ(rig.steering->endTouchPosition, Vec3{});

    Press(0.5f);
    const float x = CrowdX();
    world.input().Move({360, 1270});  // the sky: no steering surface under the finger
    Step();
    // The last place that hit the surface is kept, so a stray finger gives no travel.
    EXPECT_NEAR(rig.steering->endTouchPosition.x, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(CrowdX(), x);
}

TEST_F(CrowdSteeringTest, NoSteeringWhileHeldOrUnderAScreen) {
    const auto drag = [&] {
        Press(0);
        MoveFinger(0.2f);
        world.input().Release(Screen(0.2f));
        Step();
    };
    // Each block is tried alone and lifted before the next. The closing drag shows that the same
    // gesture does move the crowd: it asks for 2 units and one frame grants 100 / 60.
    rig.steering->availableToMove = false;
    drag();
    EXPECT_FLOAT_EQ(CrowdX(), 0);
    rig.steering->availableToMove = true;
    ui->isUI = true;
    drag();
    EXPECT_FLOAT_EQ(CrowdX(), 0);
    ui->isUI = false;
    rig.steering->controlPanel->SetActive(false);
    drag();
    EXPECT_FLOAT_EQ(CrowdX(), 0);
    rig.steering->controlPanel->SetActive(true);
    drag();
    EXPECT_NEAR(CrowdX(), 100.f / 60, 1e-3);
}

TEST_F(CrowdSteeringTest, BoundsFollowTheSoldiersPlaces) {
    // Places run from -1 to 0.5 in half steps: half of that width is 0.75 and the middle is -0.25.
    SizeCrowd(4);
    EXPECT_FLOAT_EQ(rig.steering->boundValueLeft, -1);
    EXPECT_FLOAT_EQ(rig.steering->boundValueRight, 0.5f);
    EXPECT_FLOAT_EQ(rig.steering->boundSize, 0.75f);
    EXPECT_EQ(rig.steering->offsetVector, (Vec3{-0.25f, 0, 0}));

    rig.crowd->StartCoroutine(rig.steering->CalculateBound(0.2f));
    // Joins after the coroutine has started, yet is counted, because the bounds are checked 0.25 s
    // in, past the 0.2 s delay.
    rig.crowd->PlusChacracterRandom(1);
    world.Step(0.15);
    EXPECT_FLOAT_EQ(rig.steering->boundSize, 0.75f) << "waits its delay";
    world.Step(0.1);
    EXPECT_FLOAT_EQ(rig.steering->boundValueRight, 1);
    EXPECT_FLOAT_EQ(rig.steering->boundSize, 1);
}

}  // namespace
