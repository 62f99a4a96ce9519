#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

class EventLog : public Component, public AnimationEventReceiver {
  public:
    std::vector<std::string> names;
    std::function<void(const AnimationEvent&)> react;
    void OnAnimationEvent(const AnimationEvent& e) override {
        names.push_back(e.functionName);
        if (react) react(e);
    }
    int Count(const std::string& n) const {
        return static_cast<int>(std::count(names.begin(), names.end(), n));
    }
};

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// A soldier's controller, shaped like the one the game's units use.
std::shared_ptr<AnimatorController> SoldierController() {
    auto ctl = std::make_shared<AnimatorController>("Soldier");
    ctl->AddParameter("IsRun", AnimatorParameterType::Bool)
        .AddParameter("isAttacking", AnimatorParameterType::Bool)
        .AddParameter("Die", AnimatorParameterType::Trigger)
        .AddParameter("Jump", AnimatorParameterType::Trigger)
        .AddParameter("Dance", AnimatorParameterType::Trigger);
    auto attack = Clip("attack", 1, true);
    attack->AddEvent(0.4f, "Hit").AddEvent(0, "Set_Music_attck");
    auto die = Clip("die", 1, false);
    die->AddEvent(0.5f, "Dead");
    ctl->AddState("Idle", Clip("idle", 1, true)).AddTransition(AnimatorTransition::To("Run").If("IsRun"));
    ctl->AddState("Run", Clip("run", 0.5f, true))
        .AddTransition(AnimatorTransition::To("Idle").IfNot("IsRun"))
        .AddTransition(AnimatorTransition::To("Attack").If("isAttacking"));
    ctl->AddState("Attack", attack).AddTransition(AnimatorTransition::To("Idle").IfNot("isAttacking"));
    ctl->AddState("Die", die);
    ctl->AddState("Jump", Clip("jump", 0.792f, false))
        .AddTransition(AnimatorTransition::To("Run").AfterExitTime());
    ctl->AddState("Victory", Clip("RUNNER_VICTORY", 2, true));
    ctl->AddAnyStateTransition(AnimatorTransition::To("Die").If("Die"))
        .AddAnyStateTransition(AnimatorTransition::To("Jump").If("Jump"))
        .AddAnyStateTransition(AnimatorTransition::To("Victory").If("Dance"));
    return ctl;
}

class AnimatorTest : public test_support::WorldTest {
  protected:
    AnimatorTest() : WorldTest(0.1) {}
    void SetUp() override {
        unit = GameObject::Create("Soldier");
        log = unit->AddComponent<EventLog>();
        anim = unit->AddComponent<Animator>();
    }
    std::string State() const { return anim->GetCurrentAnimatorStateInfo().name; }
    GameObject* unit = nullptr;
    EventLog* log = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackAndTriggersWaitToBeUsed) {
    EXPECT_FALSE(anim->GetBool("IsRun"));
    EXPECT_FALSE(anim->HasParameter("IsRun"));
    anim->SetBool("IsRun", true);
    anim->SetFloat("Blend", 0.75f);
    anim->SetInteger("Level", 3);
    anim->SetTrigger("Jump");
    Step();
    EXPECT_TRUE(anim->GetBool("IsRun"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.75f);
    EXPECT_EQ(anim->GetInteger("Level"), 3);
    EXPECT_TRUE(anim->GetBool("Jump")) << "no controller used the trigger";
    anim->ResetTrigger("Jump");
    EXPECT_FALSE(anim->GetBool("Jump"));

    anim->SetRuntimeAnimatorController(SoldierController());
    EXPECT_TRUE(anim->HasParameter("Dance"));
    EXPECT_TRUE(anim->GetBool("IsRun")) << "values set before the controller came are kept";
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TransitionsFollowParameters) {
    anim->SetRuntimeAnimatorController(SoldierController());
    struct Case {
        std::function<void(Animator&)> act;
        const char* expect;
    };
    const Case steps[] = {
        {[](Animator&) {}, "Idle"},
        {[](Animator& a) { a.SetBool("isAttacking", true); }, "Idle"},  // no way from Idle to Attack
        {[](Animator& a) { a.SetBool("IsRun", true); }, "Run"},
        {[](Animator&) {}, "Attack"},
        {[](Animator& a) { a.SetBool("isAttacking", false); }, "Idle"},
        {[](Animator&) {}, "Run"},
        {[](Animator& a) { a.SetBool("IsRun", false); }, "Idle"},
        {[](Animator& a) { a.SetTrigger("Dance"); }, "Victory"},
        {[](Animator& a) { a.SetTrigger("Die"); }, "Die"},
        {[](Animator& a) { a.SetBool("IsRun", true); }, "Die"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act(*anim);
        Step();
        EXPECT_EQ(State(), steps[i].expect) << "step " << i;
    }
}

TEST_F(AnimatorTest, AnAnimatorLongInOneStateStillLeavesItWhenATransitionComesToHold) {
    // Each case: running for a while with nothing to take, then a change that is not a parameter.
    struct Case {
        const char* what;
        std::function<void(AnimatorController&, AnimatorOverrideController&)> change;
        const char* expect;
    };
    const Case cases[] = {
        {"a transition added to the state playing",
         [](AnimatorController& c, AnimatorOverrideController&) {
             // The controller hands out its states read-only once made; this one is ours.
             auto& run = const_cast<AnimatorState&>(*c.FindState("Run"));
             run.AddTransition(AnimatorTransition::To("Victory").If("IsRun"));
         },
         "Victory"},
        {"a transition added from any state",
         [](AnimatorController& c, AnimatorOverrideController&) {
             c.AddAnyStateTransition(AnimatorTransition::To("Die").If("IsRun"));
         },
         "Die"},
        {"another state played",
         [this](AnimatorController&, AnimatorOverrideController&) { anim->Play("Attack"); }, "Idle"},
        {"another base under the override",
         [](AnimatorController&, AnimatorOverrideController& o) {
             auto base = SoldierController();
             base->AddAnyStateTransition(AnimatorTransition::To("Victory").If("IsRun"));
             o.runtimeAnimatorController = base;
         },
         "Victory"},
    };
    for (const Case& c : cases) {
        auto ctl = SoldierController();
        auto overrides = std::make_shared<AnimatorOverrideController>(ctl);
        anim->SetRuntimeAnimatorController(overrides);
        anim->SetBool("IsRun", true);
        Step(10);
        ASSERT_EQ(State(), "Run") << c.what;
        c.change(*ctl, *overrides);
        Step();
        EXPECT_EQ(State(), c.expect) << c.what;
    }
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionItFires) {
    anim->SetRuntimeAnimatorController(SoldierController());
    anim->SetTrigger("Die");
    Step();
    EXPECT_EQ(State(), "Die");
    EXPECT_FALSE(anim->GetBool("Die"));
    StepThrough(0.5);
    anim->SetTrigger("Die");  // any-state transitions do not restart the state they lead to
    Step();
    EXPECT_EQ(State(), "Die");
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_TRUE(anim->GetBool("Die"));
}

TEST_F(AnimatorTest, JumpReturnsToRunAfterItsClipAtAnySpeed) {
    auto ctl = SoldierController();
    anim->SetBool("IsRun", true);
    for (float speed : {1.f, 0.5f}) {
        SCOPED_TRACE(speed);
        anim->SetRuntimeAnimatorController(ctl);
        anim->speed = speed;
        anim->SetTrigger("Jump");
        Step();
        EXPECT_EQ(State(), "Jump");
        float lasts = 0.792f / speed;
        StepThrough(lasts - 0.25f);
        EXPECT_EQ(State(), "Jump");
        StepThrough(0.3);
        EXPECT_EQ(State(), "Run");
    }
    anim->speed = 0;
    float before = anim->GetCurrentAnimatorStateInfo().normalizedTime;
    StepThrough(1);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, before) << "speed 0 holds";
}

TEST_F(AnimatorTest, EventsFireAtTheirTimeOncePerPass) {
    anim->SetRuntimeAnimatorController(SoldierController());
    anim->SetBool("isAttacking", true);
    ASSERT_TRUE(anim->Play("Attack"));
    struct Case {
        float step;
        int hits, sounds;  // totals after the step
    };
    const Case cases[] = {
        {0.3f, 0, 1},                // the event at 0 fires on entry
        {0.1f, 1, 1},                // "Hit" is due at 0.4
        {0.5f, 1, 1}, {2.4f, 3, 4},  // one frame over more than two passes: 1.0, 1.4, 2.0, 2.4, 3.0
        {0.1f, 4, 4},
    };
    for (const auto& c : cases) {
        world.Step(c.step);
        EXPECT_EQ(log->Count("Hit"), c.hits) << "after step " << c.step;
        EXPECT_EQ(log->Count("Set_Music_attck"), c.sounds) << "after step " << c.step;
    }
}

TEST_F(AnimatorTest, OneShotClipRaisesItsEventOnceEvenOverHugeSteps) {
    anim->SetRuntimeAnimatorController(SoldierController());
    anim->Play("Die");
    world.Step(0.4);
    EXPECT_EQ(log->Count("Dead"), 0);
    world.Step(100);
    world.Step(100);
    EXPECT_EQ(log->Count("Dead"), 1);
}

TEST_F(AnimatorTest, OnlyEnabledReceiversHearEventsAndAStateChangeDropsTheRest) {
    auto* muted = unit->AddComponent<EventLog>();
    muted->SetEnabled(false);
    anim->SetRuntimeAnimatorController(SoldierController());
    anim->SetBool("isAttacking", true);
    anim->Play("Attack");
    log->react = [&](const AnimationEvent& e) {
        if (e.functionName == "Set_Music_attck") anim->Play("Idle");
    };
    world.Step(5);  // many passes due, but the first event leaves the state
    EXPECT_EQ(log->names, (std::vector<std::string>{"Set_Music_attck"}));
    EXPECT_TRUE(muted->names.empty());
    EXPECT_EQ(State(), "Idle");
    LogCapture logs;
    EXPECT_FALSE(anim->Play("Nowhere"));
    EXPECT_EQ(logs.Count(LogKind::Warning), 1);
}

TEST_F(AnimatorTest, OverrideClipReplacesTheClipOfTheSameName) {
    auto base = SoldierController();
    auto overrides = std::make_shared<AnimatorOverrideController>(base);
    auto cheer = Clip("cheer", 1, true);
    cheer->AddEvent(0.5f, "Cheer");
    overrides->SetOverride("RUNNER_VICTORY", cheer);
    EXPECT_EQ(overrides->GetOverride("RUNNER_VICTORY"), cheer);
    anim->SetRuntimeAnimatorController(overrides);

    auto* plain = GameObject::Create("Other")->AddComponent<Animator>();
    plain->SetRuntimeAnimatorController(base);
    for (Animator* a : {anim, plain}) a->SetTrigger("Dance");
    StepThrough(0.6);
    EXPECT_EQ(State(), "Victory");
    EXPECT_EQ(anim->currentClip(), cheer);
    EXPECT_EQ(plain->currentClip()->name, "RUNNER_VICTORY");
    EXPECT_EQ(log->Count("Cheer"), 1);

    overrides->SetOverride("RUNNER_VICTORY", nullptr);
    EXPECT_EQ(anim->currentClip()->name, "RUNNER_VICTORY");
}

// Values set before the controller came sit in another order than the controller declares them:
// transitions must still read each by its name, not by its place.
TEST_F(AnimatorTest, ParametersSetBeforeTheControllerInAnotherOrderDriveTheRightTransitions) {
    anim->SetBool("isAttacking", true);
    anim->SetFloat("Blend", 1);
    anim->SetBool("IsRun", false);
    anim->SetRuntimeAnimatorController(SoldierController());
    Step();
    EXPECT_EQ(State(), "Idle") << "IsRun is false even though isAttacking sits where IsRun is declared";
    anim->SetBool("IsRun", true);
    Step();
    EXPECT_EQ(State(), "Run");
    Step();
    EXPECT_EQ(State(), "Attack");
}

// Soldiers that drew the same dance share one copy of their controller; what it was made from may
// change afterwards without reaching copies already handed out.
TEST_F(AnimatorTest, SharedOverrideCopiesFollowTheirOriginalAndNeverChangeOnceHandedOut) {
    auto overrides = std::make_shared<AnimatorOverrideController>(SoldierController());
    auto cheer = Clip("cheer", 1, true);
    auto bow = Clip("bow", 2, true);
    auto first = overrides->WithOverride("RUNNER_VICTORY", cheer);
    EXPECT_EQ(overrides->WithOverride("RUNNER_VICTORY", cheer), first) << "the same dance is shared";
    EXPECT_NE(overrides->WithOverride("RUNNER_VICTORY", bow), first);
    EXPECT_EQ(first->GetOverride("RUNNER_VICTORY"), cheer);
    EXPECT_EQ(overrides->overridesCount(), 0u) << "the original keeps its own overrides";

    // The original changes: a new copy carries the change, the one handed out stays as it was.
    auto run = Clip("sprint", 1, true);
    overrides->SetOverride("run", run);
    auto second = overrides->WithOverride("RUNNER_VICTORY", cheer);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetOverride("run"), run);
    EXPECT_EQ(first->GetOverride("run"), nullptr);

    // Its base is replaced.
    auto otherBase = SoldierController();
    overrides->runtimeAnimatorController = otherBase;
    auto third = overrides->WithOverride("RUNNER_VICTORY", cheer);
    EXPECT_EQ(third->controller(), otherBase.get());
    EXPECT_NE(first->controller(), otherBase.get());

    // A copy of the original starts without the shared ones: changing it must not reach them.
    AnimatorOverrideController copy(*overrides);
    copy.SetOverride("idle", bow);
    EXPECT_EQ(copy.WithOverride("RUNNER_VICTORY", cheer)->GetOverride("idle"), bow);
    EXPECT_EQ(overrides->WithOverride("RUNNER_VICTORY", cheer), third);

    // The copy plays like any override controller.
    anim->SetRuntimeAnimatorController(third);
    anim->SetTrigger("Dance");
    Step();
    EXPECT_EQ(anim->currentClip(), cheer);
}

// What animators resolve once (states, transitions, parameters, the clip after overrides) follows
// a controller that grows while they play it, and an override changed mid-state.
TEST_F(AnimatorTest, ResolvedNamesFollowAControllerChangedWhilePlaying) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter("IsRun", AnimatorParameterType::Bool);
    ctl->AddState("Idle", Clip("idle", 1, true)).AddTransition(AnimatorTransition::To("Run").If("IsRun"));
    AnimatorState& run = ctl->AddState("Run", Clip("run", 0.5f, true));
    auto overrides = std::make_shared<AnimatorOverrideController>(ctl);
    anim->SetRuntimeAnimatorController(overrides);
    anim->SetBool("IsRun", true);
    Step();
    ASSERT_EQ(State(), "Run");
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().length, 0.5f);

    overrides->SetOverride("run", Clip("sprint", 2, true));
    Step();
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().length, 2) << "the new clip plays on";

    // A new state, reached from the state playing now by a parameter the controller now declares.
    ctl->AddParameter("Slide", AnimatorParameterType::Trigger);
    ctl->AddState("Slide", Clip("slide", 1, false));
    run.AddTransition(AnimatorTransition::To("Slide").If("Slide"));
    anim->SetTrigger("Slide");
    Step();
    EXPECT_EQ(State(), "Slide");
    EXPECT_FALSE(anim->GetBool("Slide")) << "the trigger is used up";

    // A condition on a parameter no controller declares reads the animator's own.
    ctl->AddAnyStateTransition(AnimatorTransition::To("Idle").Greater("Tired", 2));
    anim->SetFloat("Tired", 1);
    Step();
    EXPECT_EQ(State(), "Slide");
    anim->SetFloat("Tired", 3);
    Step();
    EXPECT_EQ(State(), "Idle");

    // Another base under the same override: the state goes on by its name.
    auto other = SoldierController();
    overrides->runtimeAnimatorController = other;
    anim->SetFloat("Tired", 0);
    Step();
    EXPECT_EQ(State(), "Run") << "IsRun still holds in the new base";
}

TEST_F(AnimatorTest, ClipsPoseChildrenAndSwitchThemOnAndOff) {
    GameObject* arm = GameObject::Create("Arm", unit);
    GameObject* blade = GameObject::Create("Blade", arm);
    auto swing = Clip("swing", 1, true);
    swing->AddKey("Arm", AnimatedProperty::LocalPosition, 1, {0, 2, 0})
        .AddKey("Arm", AnimatedProperty::LocalPosition, 0, {0, 0, 0})
        .AddKey("", AnimatedProperty::LocalScale, 0, {2, 2, 2})
        .AddKey("Arm", AnimatedProperty::LocalEulerAngles, 0, {0, 0, 0})
        .AddKey("Arm", AnimatedProperty::LocalEulerAngles, 1, {0, 90, 0})
        .AddActiveKey("Arm/Blade", 0, false)
        .AddActiveKey("Arm/Blade", 0.5f, true)
        .AddKey("Missing", AnimatedProperty::LocalPosition, 0, {1, 1, 1});
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Swing", swing);
    anim->SetRuntimeAnimatorController(ctl);

    struct Case {
        float step;
        float armY, yaw;
        bool bladeOn;
    };
    const Case cases[] = {{0.25f, 0.5f, 22.5f, false}, {0.5f, 1.5f, 67.5f, true}, {0.5f, 0.5f, 22.5f, false}};
    for (const auto& c : cases) {
        world.Step(c.step);
        EXPECT_NEAR(arm->transform().localPosition().y, c.armY, 1e-4);
        EXPECT_NEAR(arm->transform().localEulerAngles().y, c.yaw, 1e-3);
        EXPECT_EQ(blade->activeSelf(), c.bladeOn);
    }
    EXPECT_EQ(unit->transform().localScale(), (Vec3{2, 2, 2}));
}

}  // namespace

// The looped clip time replaces std::fmod on every animator's frame: it must give the same bits,
// on frame-stepped clocks (where a remainder lands on 0 or just under the length) and on times
// spread over many magnitudes, including ones far past what its short way covers, whether it is
// given the last pass, a wrong guess or none.
TEST(LoopTimeTest, MatchesFmodBitForBit) {
    const float lengths[] = {0.5f, 0.8f, 1, 1.2f, 1.4f, 1.6f, 2, 1 / 3.f, 0.1f, 1e-4f, 7.77f, 1e5f};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(0, 1);
    std::uniform_int_distribution<int> exponent(-30, 60);
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const float len : lengths) {
        int wrong = 0;
        double clock = 0, pass = 0;
        for (int frame = 0; frame < 20000; ++frame) {
            clock += static_cast<double>(1 / 60.f);
            wrong += !same(LoopTime(clock, len, &pass), std::fmod(clock, static_cast<double>(len)));
        }
        for (int i = 0; i < 20000; ++i) {
            double t = std::ldexp(mantissa(random), exponent(random));
            if (i % 4 == 0) t = std::floor(t / len) * len;  // whole passes, and rounded neighbours
            if (i % 4 == 1) t = std::nextafter(std::floor(t / len) * len, 0.0);
            double guess = std::floor(t / len) + static_cast<double>(i % 5) - 2;  // off by -2 .. 2
            if (i % 7 == 0) guess = -guess;
            const double want = std::fmod(t, static_cast<double>(len));
            wrong += !same(LoopTime(t, len), want) + !same(LoopTime(t, len, &guess), want);
        }
        EXPECT_EQ(wrong, 0) << "length " << len;
    }
}

// A curve gives its last sample again for the same time; a key added since changes the answer.
TEST(TransformCurveTest, AKeyAddedAfterASampleChangesTheNextOne) {
    AnimationClip clip("bob", 1, true);
    clip.AddKey("", AnimatedProperty::LocalPosition, 0, {0, 0, 0});
    clip.AddKey("", AnimatedProperty::LocalPosition, 1, {0, 2, 0});
    const TransformCurve& curve = clip.transformCurves().front();
    EXPECT_EQ(curve.Sample(0.5f), Vec3(0, 1, 0));
    EXPECT_EQ(curve.Sample(0.5f), Vec3(0, 1, 0));
    clip.AddKey("", AnimatedProperty::LocalPosition, 0.5f, {0, 5, 0});
    EXPECT_EQ(curve.Sample(0.5f), Vec3(0, 5, 0));
    EXPECT_EQ(curve.Sample(0.25f), Vec3(0, 2.5f, 0));
}

// A copy of a controller owns its states: it plays on after the original is gone, and what is
// added to either is not seen by the other.
TEST_F(AnimatorTest, ACopiedControllerOwnsItsStates) {
    auto original = SoldierController();
    auto copy = std::make_shared<AnimatorController>(*original);
    const_cast<AnimatorState*>(copy->FindState("Run"))
        ->AddTransition(AnimatorTransition::To("Victory").Greater("Speed", 1));
    EXPECT_NE(copy->FindState("Run"), original->FindState("Run"));
    EXPECT_EQ(original->FindState("Run")->transitions().size(), 2u);
    original->AddState("Extra", Clip("extra", 1, true));
    original.reset();

    EXPECT_EQ(copy->FindState("Extra"), nullptr);
    anim->SetRuntimeAnimatorController(copy);
    anim->SetBool("IsRun", true);
    Step();
    EXPECT_EQ(State(), "Run");
    anim->SetFloat("Speed", 2);
    Step();
    EXPECT_EQ(State(), "Victory");
}
