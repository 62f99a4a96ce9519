/*
 * Checks the motion of a run: the rig's forward movement, the camera that follows the crowd, the
 * soldiers' animation and the button that doubles the game speed. Fixtures build just the objects
 * a part needs and step once so that they start, since the camera records its pose and the crowd
 * makes its first soldier then. Camera tests work through an offset, a pitch and a smoothing
 * share, which the views change over time and a reset puts back. Many checks sit just before and
 * just after a moment, so the step lengths matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/runner/RunnerTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "runner/CameraFollow.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveForward.h"
#include "runner/SpeedUp.h"
#include "screens/Music.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/UiManager.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// These tests step at a 60 Hz display's frames.
class DisplayFrameTest : public test_support::WorldTest {
  protected:
    DisplayFrameTest() : WorldTest(test_support::kDisplayFrame) {}
};

// ---------------------------------------------------------------- forward movement

class RunnerForwardTest : public DisplayFrameTest {
  protected:
    // The UiManager is made along with the rig because its isUI flag holds the movement back.
    void SetUp() override {
        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        rig = GameObject::Create("PlayerRig");
        forward = rig->AddComponent<PlayerMoveForward>();
    }
    UiManager* ui = nullptr;
    GameObject* rig = nullptr;
    PlayerMoveForward* forward = nullptr;
};

TEST_F(RunnerForwardTest, CarriesTheRigAlongItsOwnForwardAxis) {
    StepSeconds(1);
    // The default speed is 10 units a second, so one second leads to z 10.
    EXPECT_NEAR(rig->transform().position().z, 10, 1e-3);
    rig->transform().SetEulerAngles({0, 90, 0});
    forward->moveSpeed = 4;
    StepSeconds(0.5);
    // After a quarter turn about y, forward is +x: 4 units a second for 0.5 s adds 2 to x and
    // leaves z at 10.
    EXPECT_NEAR(rig->transform().position().x, 2, 1e-3);
    EXPECT_NEAR(rig->transform().position().z, 10, 1e-3);
}

TEST_F(RunnerForwardTest, WaitsForTheTapAndForModalScreens) {
    GameObject* home = GameObject::Create("Home");
    // The object is inactive while the component is added, so switching it on afterwards is what
    // opens the screen.
    home->SetActive(false);
    home->AddComponent<Popup_HomeLevel>();
    home->SetActive(true);  // the home screen waits for its tap
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(rig->transform().position().z, 0);
    home->SetActive(false);
    ui->isUI = true;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(rig->transform().position().z, 0);
    ui->isUI = false;
    StepSeconds(0.5);
    // One half second at speed 10 gives 5, so the time spent waiting is not made up for.
    EXPECT_NEAR(rig->transform().position().z, 5, 1e-3);
}

TEST_F(RunnerForwardTest, SprintIsTwiceTheDefaultAndResetReturnsToIt) {
    forward->defaultMoveSpeed = 7;
    forward->SpeedUp();
    // The second call must not double again: the sprint is 2 * 7 = 14, worked out from the default
    // and not from the current speed.
    forward->SpeedUp();
    EXPECT_FLOAT_EQ(forward->moveSpeed, 14);
    forward->moveSpeed = 0;
    forward->ResetSpeed();
    EXPECT_FLOAT_EQ(forward->moveSpeed, 7);
}

// ---------------------------------------------------------------- camera

class FollowCameraTest : public DisplayFrameTest {
  protected:
    void SetUp() override {
        GameObject* rig = GameObject::Create("PlayerRig");
        crowdGo = GameObject::Create("Crowd", rig);
        // The crowd hangs under a rig at the origin, so its local position is also its world
        // position. One empty template serves all three soldier kinds, because only the head count
        // matters to the camera.
        crowd = crowdGo->AddComponent<CharacterNumberControl>();
        crowd->defaultCharacter = Template("Soldier", [](GameObject&) {});
        crowd->meleePrefab = crowd->defaultCharacter;
        crowd->rangedPrefab = crowd->defaultCharacter;
        cam = content::BuildGameCamera(*crowdGo);
        Step();  // starts: records the pose, the crowd makes its soldier
        // The pose is recorded during the first step, so it can be read only after it.
        start = cam->defaultOffset;
    }
    Vec3 CamPos() const { return cam->transform().position(); }

    GameObject* crowdGo = nullptr;
    CharacterNumberControl* crowd = nullptr;
    CameraFollow* cam = nullptr;
    Vec3 start;
};

TEST_F(FollowCameraTest, RecordsItsStartingPoseAsTheDefaults) {
    EXPECT_EQ(cam->defaultOffset, (Vec3{0, 8, -9}));
    EXPECT_EQ(cam->offset, cam->defaultOffset);
    EXPECT_NEAR(cam->defaultRotation.x, 32, 1e-3);
    EXPECT_EQ(CameraFollow::instance.Get(), cam);
}

TEST_F(FollowCameraTest, RisesOneUnitPerSoldierUpToTen) {
    struct Case {
        int soldiers;
        float rise;
    };
    // The rise is the soldier count held between 1 and 10: an empty crowd still gives 1, and 25
    // soldiers give 10.
    const Case cases[] = {{0, 1}, {1, 1}, {4, 4}, {10, 10}, {25, 10}};
    // A share of 1 takes the camera all the way to its goal in a single frame, so the height can
    // be read after one step.
    cam->smoothSpeed = 1;
    crowdGo->transform().SetLocalPosition({1.5f, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        // Emptying the crowd first makes the count exactly that of the case, whatever the previous
        // case left.
        crowd->MinusCharacterRandom(crowd->SoldierCount());
        crowd->PlusChacracterRandom(c.soldiers);
        Step();
        EXPECT_NEAR(CamPos().y, start.y + c.rise, 1e-4);
        EXPECT_NEAR(CamPos().x, 1.5f + start.x, 1e-4);
        EXPECT_NEAR(CamPos().z, start.z, 1e-4);
    }
}

TEST_F(FollowCameraTest, LagsBehindByItsSmoothingShareEachFrame) {
    crowdGo->transform().SetLocalPosition({0, 0, 10});
    const Vec3 before = CamPos();
    Step();
    const Vec3 goal = Vec3{0, 0, 10} + start + Vec3{0, 1, 0};
    // In depth the camera goes from -9 towards 10 - 9 = 1. One frame covers 0.05 of that gap of
    // 10, which is half a unit.
    EXPECT_NEAR(CamPos().z, before.z + (goal.z - before.z) * 0.05f, 1e-4);
}

TEST_F(FollowCameraTest, MergeViewLandsExactlyAndCentresOnTheArena) {
    // The aim is taken from the crowd's place at this moment: at x 2 the offset becomes -2, which
    // puts the camera over x 0.
    crowdGo->transform().SetLocalPosition({2, 0, 0});
    cam->triggerMergeCamera();
    crowdGo->transform().SetLocalPosition({-3, 0, 0});  // later moves do not change the aim
    StepSeconds(0.5);
    EXPECT_GT(cam->offset.y, start.y);
    // Half a second in, the height lies between 8 and 13.73, so the view glides there and does not
    // jump.
    EXPECT_LT(cam->offset.y, 13.73f);
    StepSeconds(0.55);
    // Exact equality is meant here: the transition ends on its goal values, with depth -9 + 0.5 =
    // -8.5.
    EXPECT_EQ(cam->offset, (Vec3{-2, 13.73f, start.z + 0.5f}));
    const Vec3 e = cam->transform().eulerAngles();
    EXPECT_NEAR(e.x, 45, 1e-3);
    EXPECT_NEAR(e.y, 0, 1e-3);
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 0.05f);
}

TEST_F(FollowCameraTest, BattleViewStopsLaggingAfterItSettles) {
    cam->triggerAutoBattleCamera();
    StepSeconds(1.1);
    EXPECT_NEAR(cam->offset.y, 16.33f, 1e-4);
    EXPECT_NEAR(cam->offset.z, start.z + 3, 1e-4);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 50, 1e-3);
    // The offset has arrived after 1.1 s while the smoothing is still the usual one; it changes
    // only during the following second.
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 0.05f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 1000);
    crowdGo->transform().SetLocalPosition({0, 0, 30});
    Step();
    // A share of 1000 taken literally would throw the camera far past the crowd. Held to 1, it
    // puts the camera at 30 - 6 = 24 in one frame.
    EXPECT_NEAR(CamPos().z, 30 + cam->offset.z, 1e-4) << "the smoothing is clamped to 1";
}

TEST_F(FollowCameraTest, VictoryViewKeepsDepthAndSmoothing) {
    cam->triggerVictoryCamera();
    StepSeconds(2.1);
    EXPECT_NEAR(cam->offset.y, 5, 1e-4);
    // Only height and pitch change in this view; the depth stays as it was at the start.
    EXPECT_NEAR(cam->offset.z, start.z, 1e-4);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 26, 1e-3);
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 0.05f);
}

TEST_F(FollowCameraTest, RestartPutsThePoseBackAndTheSmoothingLater) {
    cam->triggerAutoBattleCamera();
    StepSeconds(2.1);
    cam->ResetCamera();
    // Offset and pitch return at once, without a step. The high smoothing stays on for about 0.2 s
    // more, so the camera reaches the start without lagging, and then drops back to 0.05.
    EXPECT_EQ(cam->offset, cam->defaultOffset);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 32, 1e-3);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 1000);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 0.05f);
}

TEST_F(FollowCameraTest, RestartDuringATransitionCancelsIt) {
    cam->triggerAutoBattleCamera();
    StepSeconds(0.5);
    cam->ResetCamera();
    // This ends 2.5 s after the battle view was asked for, past the time when it would have raised
    // the smoothing to 1000. The reset must therefore cancel that delayed change as well as the
    // movement.
    StepSeconds(2);
    EXPECT_EQ(cam->offset, cam->defaultOffset);
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 0.05f);
}

TEST_F(FollowCameraTest, ASecondCameraRemovesItself) {
    Ref<GameObject> other = GameObject::Create("Camera2");
    other->AddComponent<CameraFollow>();
    Step();
    // The first camera keeps the shared instance; the newcomer is the one destroyed.
    EXPECT_EQ(CameraFollow::instance.Get(), cam);
    EXPECT_FALSE(other);
}

// ---------------------------------------------------------------- soldier animation

class SoldierMotionTest : public DisplayFrameTest {
  protected:
    GameObject* Spawn(MyClass cls = MyClass::Melee) {
        // The counter is static, so it runs on across tests and each call makes a template with a
        // name of its own: Soldier1, Soldier2 and so on.
        static int n = 0;
        Template t = content::SoldierTemplate("Soldier" + std::to_string(++n), runner_test::Definition(cls));
        GameObject* go = Instantiate(t);
        Step();
        return go;
    }
    static MotionController& Motion(GameObject* go) { return *go->GetComponent<MotionController>(); }
    static Animator& Anim(GameObject* go) { return *go->GetComponent<Animator>(); }

    LogCapture log;
};

TEST_F(SoldierMotionTest, FlagsAndTriggersReachTheAnimator) {
    GameObject* s = Spawn();
    Motion(s).SetBoolRun(true);
    Motion(s).SetBoolAtk(true);
    Motion(s).SetBoolPickedUp(true);
    EXPECT_TRUE(Anim(s).GetBool("IsRun"));
    EXPECT_TRUE(Anim(s).GetBool("isAttacking"));
    EXPECT_TRUE(Anim(s).GetBool("IsPickedUp"));
    Motion(s).SetBoolAtk(false);
    EXPECT_FALSE(Anim(s).GetBool("isAttacking"));
    Motion(s).SetTriggerDance();
    // Bool parameters can be read back at once, but a trigger needs a step before the animator has
    // changed state.
    Step();
    EXPECT_TRUE(Anim(s).IsInState("Dance"));
}

TEST_F(SoldierMotionTest, SpawnAndDeathPlayTheirEffects) {
    GameObject* s = Spawn();
    EXPECT_EQ(Motion(s).spawnEffect->playCount(), 1);
    EXPECT_EQ(Motion(s).dieEffect->playCount(), 0);
    Motion(s).SetTriggerDie();
    // The death effect plays in the call itself, while the Die state is reached only in the next
    // step.
    EXPECT_EQ(Motion(s).dieEffect->playCount(), 1);
    Step();
    EXPECT_TRUE(Anim(s).IsInState("Die"));
    s->SetActive(false);
    s->SetActive(true);
    // The spawn effect belongs to activation, so switching the soldier off and on plays it again.
    EXPECT_EQ(Motion(s).spawnEffect->playCount(), 2);
}

TEST_F(SoldierMotionTest, JumpStretchesTheClipForItsTimeThenRestoresTheSpeed) {
    GameObject* s = Spawn();
    // Drops whatever spawning has logged, so that only the three lines of the jump are counted.
    log.Clear();
    Motion(s).SetTriggerJump(1.584f);
    // The logged ratio of 2 means the clip lasts half the jump, 0.792 s. Playing it at 1 / 2 = 0.5
    // stretches it to the full 1.584 s.
    EXPECT_FLOAT_EQ(Anim(s).speed, 0.5f);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "1.584");
    EXPECT_EQ(log.Lines()[1].text, "2");
    EXPECT_EQ(log.Lines()[2].text, "0.5");
    Step();
    EXPECT_TRUE(Anim(s).IsInState("Jump"));
    // With the frame before it this reaches about 1.52 s, short of the jump's 1.584 s. The next
    // 0.1 s goes past it, and the speed is back at 1.
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Anim(s).speed, 0.5f);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Anim(s).speed, 1);
}

TEST_F(SoldierMotionTest, JumpOfNoLengthLeavesTheSpeedAlone) {
    GameObject* s = Spawn();
    Motion(s).SetTriggerJump(0);
    // A jump of zero length gives no usable stretch, so the speed stays at 1, yet the jump trigger
    // is still set.
    EXPECT_FLOAT_EQ(Anim(s).speed, 1);
    EXPECT_TRUE(Anim(s).GetBool("Jump"));
}

TEST_F(SoldierMotionTest, VictoryDanceIsDrawnFromAllButTheLastClip) {
    PlayerManager* pm = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    const ClipPtr a = std::make_shared<AnimationClip>("A", 1), b = std::make_shared<AnimationClip>("B", 1),
                  c = std::make_shared<AnimationClip>("C", 1);
    pm->victoryAnimationClips = {a, b, c};
    Random::InitState(3);
    std::set<const AnimationClip*> drawn;
    // The clip is drawn when a soldier spawns, so 40 soldiers give 40 draws. Both a and b must
    // turn up, and c, the last, must not.
    for (int i = 0; i < 40; ++i) {
        GameObject* s = Spawn();
        auto* over =
            dynamic_cast<const AnimatorOverrideController*>(Anim(s).runtimeAnimatorController().get());
        ASSERT_NE(over, nullptr);
        drawn.insert(over->GetOverride("RUNNER_VICTORY").get());
    }
    EXPECT_EQ(drawn, (std::set<const AnimationClip*>{a.get(), b.get()}));

    // With a single clip, leaving out the last would leave nothing to draw from, so that clip is
    // used after all.
    pm->victoryAnimationClips = {c};
    GameObject* s = Spawn();
    Anim(s).SetTrigger("Dance");
    Step();
    EXPECT_EQ(Anim(s).currentClip(), c);
}

TEST_F(SoldierMotionTest, AttackBlowPlaysTheSoldiersSound) {
    Music* music = GameObject::Create("Music")->AddComponent<Music>();
    GameObject* s = Spawn(MyClass::Range);
    Motion(s).SetBoolAtk(true);
    // The sound comes from the blow within the attack clip, not from setting the flag, so time has
    // to pass first.
    StepSeconds(0.5);
    ASSERT_FALSE(music->played.empty());
    EXPECT_EQ(music->played.front(), "Arrow");
}

// ---------------------------------------------------------------- speed toggle

TEST(SpeedToggleTest, SwitchesBetweenNormalAndDoubleSpeed) {
    World world;
    GameObject* go = GameObject::Create("SpeedUp");
    // The button stays inactive until its images, text and sprite names are set, because it
    // applies its look when it is switched on.
    go->SetActive(false);
    auto* toggle = go->AddComponent<SpeedUp>();
    toggle->buttonImg = go->AddComponent<Image>();
    toggle->img_Check = GameObject::Create("Check", go)->AddComponent<Image>();
    toggle->txt_Speed = GameObject::Create("Text", go)->AddComponent<Text>();
    toggle->speed1xSpr = "speed1x";
    toggle->speed2xSpr = "speed2x";
    toggle->Check1xSpr = "check1x";
    toggle->Check2xSpr = "check2x";

    // The scale is set to 2 before the button appears, to show that appearing resets the label to
    // X1 but not the running speed.
    Time::SetTimeScale(2);
    go->SetActive(true);
    EXPECT_EQ(toggle->txt_Speed->text, "X1");
    EXPECT_EQ(toggle->buttonImg->sprite, "speed1x");
    EXPECT_FLOAT_EQ(Time::timeScale(), 2) << "showing only changes the look";

    // Label and scale are brought into step again, so the clicks start from normal speed and go to
    // 2 and back to 1.
    Time::SetTimeScale(1);
    toggle->_OnclickSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 2);
    EXPECT_EQ(toggle->txt_Speed->text, "X2");
    EXPECT_EQ(toggle->buttonImg->sprite, "speed2x");
    EXPECT_EQ(toggle->img_Check->sprite, "check2x");
    toggle->_OnclickSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(toggle->txt_Speed->text, "X1");
    EXPECT_EQ(toggle->img_Check->sprite, "check1x");

    Time::SetTimeScale(0);  // an interstitial froze the game: the button leaves it alone
    toggle->_OnclickSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

}  // namespace
