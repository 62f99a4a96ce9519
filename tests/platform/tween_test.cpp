/*
 * Plays tweens in a simulated world that advances in frames of 0.02 s and compares positions,
 * colours, callback counts and log entries with values worked out by hand. Tests on the fixture
 * share one world and one object, while tests that loop over cases with clocks or seeds of their
 * own build a fresh world for each. A tween is made, configured through its handle and then
 * stepped, and the handle is still asked for its state after the tween has ended. Most
 * expectations use linear easing, so that elapsed time maps directly to a value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// One frame of a 10-unit, one-second linear move covers 0.2, so this tolerance absorbs rounding
// but still catches a tween that is a single frame early or late.
constexpr float kNear = 1e-3f;

void ExpectVecNear(Vec3 a, Vec3 b, float tol = kNear) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The base class is constructed before these members, so WorldTest's own setup has run by the time
// Create is called.
class TweenTest : public test_support::WorldTest {
  protected:
    GameObject* go = GameObject::Create("mover");
    Transform& tr = go->transform();
    std::vector<std::string> log;
};

// ---------------------------------------------------------------- timing and defaults

TEST_F(TweenTest, WaitsOutTheDelayReadsItsStartThenRunsForItsDuration) {
    // The tween should run from 0.5 s to 1.5 s. Having read 4 as its start it covers 6 units, so
    // it stands at 7 after 1.0 s and at 9.88 after 1.48 s, and the next frame lands on 10.
    auto h = tween::DOLocalMoveX(tr, 10, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    h->OnStart([&] { log.push_back("start"); })->OnComplete([&] { log.push_back("complete"); });
    StepSeconds(0.2);
    tr.SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    StepSeconds(0.3);
    EXPECT_NEAR(tr.localPosition().x, 4, kNear);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    StepSeconds(0.5);
    EXPECT_NEAR(tr.localPosition().x, 7, kNear);
    EXPECT_TRUE(h->IsPlaying());
    StepSeconds(0.48);
    EXPECT_LT(tr.localPosition().x, 10);
    Step();
    EXPECT_EQ(tr.localPosition().x, 10) << "the last frame lands exactly on the end value";
    EXPECT_FALSE(h->IsActive());
    // Another second of frames after the end shows that neither callback fires again.
    StepSeconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
}

// Covers each family of value tween, since each could set its own ease. The second half checks the
// curve itself and not just the name of the setting.
TEST_F(TweenTest, EveryValueTweenStartsWithTheDefaultEaseAndSequencesWithLinear) {
    float f = 0;
    std::vector<TweenHandle> made = {
        tween::To<float>([&] { return f; }, [&](float v) { f = v; }, 1, 1),
        tween::Float(0, 1, 1, nullptr),
        tween::DOMove(tr, {1, 0, 0}, 1),
        tween::DOLocalRotate(tr, {0, 90, 0}, 1),
        tween::DOScale(tr, 2.f, 1),
        tween::DOJump(tr, {1, 0, 0}, 1, 1, 1),
        tween::DOShakeRotation(tr, 1, {0, 0, 15}),
        tween::DOLocalPath(tr, {{1, 0, 0}}, 1),
    };
    for (auto& t : made) EXPECT_EQ(t->GetEase(), kDefaultEase);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_EQ(tween::NewSequence()->GetEase(), Ease::Linear);

    // The tweens above on this transform would write the same position as the move measured below,
    // so they have to go first.
    tween::Kill(go);
    tr.SetLocalPosition({});
    tween::DOLocalMoveX(tr, 8, 1);
    // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 0.75 and x = 6.
    StepSeconds(0.5);
    EXPECT_NEAR(tr.localPosition().x, 8 * 0.75f, kNear) << "OutQuad is three quarters there at half time";
}

// Negative, NaN and infinite times become 0, a loop count of 0 becomes 1, and any negative count
// becomes -1, which means endless. The last row holds valid settings and must come through
// unchanged.
TEST_F(TweenTest, OddSettingsAreCleanedUp) {
    struct Case {
        float duration, delay;
        int loops;
        float wantDuration, wantDelay;
        int wantLoops;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : std::vector<Case>{{-1, -2, 0, 0, 0, 1},
                                           {nan, nan, -7, 0, 0, -1},
                                           {inf, inf, 3, 0, 0, 3},
                                           {2, 0.5f, -1, 2, 0.5f, -1}}) {
        float v = 0;
        auto t = tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, c.duration)
                     ->SetDelay(c.delay)
                     ->SetLoops(c.loops);
        EXPECT_EQ(t->Duration(), c.wantDuration);
        EXPECT_EQ(t->Delay(), c.wantDelay);
        EXPECT_EQ(t->Loops(), c.wantLoops);
        // The getter and setter refer to this iteration's v, so the tween must not outlive it.
        t->Kill();
    }
}

TEST_F(TweenTest, ZeroDurationLandsAtOnceEvenWithTimeFrozen) {
    Color c{1, 1, 1, 0};
    int completes = 0;
    tween::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color{1, 1, 1, 1}, 0)->OnComplete([&] {
        ++completes;
    });
    // Game time stands still from here on, so the tween can only finish because a zero duration
    // needs no time to pass. The later frames check that completion is not reported again.
    world.SetTimeScale(0);
    Step();
    EXPECT_EQ(c.a, 1);
    StepSeconds(0.1);
    EXPECT_EQ(completes, 1);
}

// Pairs a game-time tween and call with an unscaled tween and call, so both clocks are compared
// over the same frames.
TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
    auto* other = GameObject::Create("other");
    bool gameCall = false, realCall = false;
    tween::DOLocalMoveX(tr, 10, 1)->SetEase(Ease::Linear);
    tween::DOLocalMoveX(other->transform(), 10, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    tween::DelayedCall(0.1f, [&] { gameCall = true; });
    tween::DelayedCall(
        0.1f, [&] { realCall = true; }, true);
    world.SetTimeScale(0);
    StepSeconds(0.5);
    EXPECT_EQ(tr.localPosition().x, 0);
    EXPECT_NEAR(other->transform().localPosition().x, 5, kNear);
    EXPECT_FALSE(gameCall);
    EXPECT_TRUE(realCall);
    world.SetTimeScale(2);
    // Twelve frames at double speed give 0.48 s of game time, hence 4.8 from a start that was
    // still 0. That also takes the game-time call past its 0.1 s.
    StepSeconds(0.24);
    EXPECT_NEAR(tr.localPosition().x, 4.8f, kNear) << "game time runs at the time scale";
    EXPECT_TRUE(gameCall);
}

// ---------------------------------------------------------------- loops

TEST_F(TweenTest, LoopTypesRepeatGoBackOrCarryOn) {
    // Each loop lasts one second and covers 10 units. At 1.24 s the yoyo is 0.24 s into its way
    // back, at 10 - 2.4 = 7.6, and the incremental case runs its second loop from 10 to 20, so 1.5
    // s gives 15. An even number of yoyo loops ends at the start, an odd number at the far end.
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<std::pair<double, float>> samples;  // seconds since start, expected x
        float end;
    };
    const std::vector<Case> cases = {
        {"restart", LoopType::Restart, 3, {{0.5, 5}, {1.02, 0.2f}, {1.5, 5}, {2.5, 5}}, 10},
        {"yoyo", LoopType::Yoyo, 2, {{0.5, 5}, {1.0, 10}, {1.24, 7.6f}, {1.5, 5}, {1.76, 2.4f}}, 0},
        {"yoyo odd", LoopType::Yoyo, 3, {{1.5, 5}, {2.5, 5}}, 10},
        {"incremental", LoopType::Incremental, 2, {{0.5, 5}, {1.5, 15}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case starts each clock and each object from zero and leaves no tweens behind
        // from the case before.
        World w;
        const test_support::Stepper frames(w);
        Transform& t = GameObject::Create("looper")->transform();
        int steps = 0, completes = 0;
        tween::DOLocalMoveX(t, 10, 1)
            ->SetEase(Ease::Linear)
            ->SetLoops(c.loops, c.type)
            ->OnStepComplete([&] { ++steps; })
            ->OnComplete([&] { ++completes; });
        double now = 0;
        for (auto [at, want] : c.samples) {
            // Repeated additions of 0.02 can fall a hair short of a sample time. Without the slack
            // the loop would then step one frame too many and read the value 0.02 s late.
            while (now + 1e-9 < at) {
                frames.Step();
                now += 0.02;
            }
            EXPECT_NEAR(t.localPosition().x, want, kNear) << "at " << at << " s";
        }
        // 200 frames are 4 s, more than the longest case needs, so the end value and the counts
        // are final.
        frames.Step(200);
        EXPECT_NEAR(t.localPosition().x, c.end, 1e-5f);
        // The step callback fires at the end of every loop, the last one included, while
        // completion fires once for the whole tween.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    int completes = 0;
    auto h = tween::DOLocalMoveX(tr, 10, 0.5f)
                 ->SetEase(Ease::Linear)
                 ->SetLoops(-1, LoopType::Yoyo)
                 ->OnComplete([&] { ++completes; });
    // 20.1 s hold 40 loops of 0.5 s and 0.1 s of the next. Loop 41 runs forward, since the even
    // number before it brought the object back to 0, and a fifth of 10 is 2.
    StepSeconds(20.1);
    EXPECT_TRUE(h->IsPlaying());
    EXPECT_EQ(h->CompletedLoops(), 40);
    EXPECT_NEAR(tr.localPosition().x, 2, kNear);
    EXPECT_EQ(tween::Count(go), 1);
    h->Kill();
    float x = tr.localPosition().x;
    StepSeconds(1);
    EXPECT_EQ(tr.localPosition().x, x);
    EXPECT_EQ(completes, 0) << "a plain kill does not complete";
    EXPECT_EQ(tween::Count(go), 0);
}

// ---------------------------------------------------------------- callbacks and control

TEST_F(TweenTest, CallbacksRunInOrderAndCompleteFiresExactlyOnce) {
    int updates = 0;
    // Two loops of 0.1 s take ten frames, which is where the ten updates come from. With auto-kill
    // off the finished tween stays alive, so the calls below reach a completed tween first and a
    // killed one afterwards.
    auto h = tween::DOLocalMoveX(tr, 1, 0.1f)
                 ->SetLoops(2)
                 ->SetAutoKill(false)
                 ->OnStart([&] { log.push_back("start"); })
                 ->OnUpdate([&] { ++updates; })
                 ->OnStepComplete([&] { log.push_back("step"); })
                 ->OnComplete([&] { log.push_back("complete"); });
    StepSeconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "complete"}));
    EXPECT_EQ(updates, 10) << "one update per frame moved, none after the end";
    h->Complete();
    // Passing true asks the kill to complete the tween first, which must do nothing on one that
    // has already finished.
    h->Kill(true);
    EXPECT_EQ(log.back(), "complete");
    EXPECT_EQ(log.size(), 4u) << "completing a finished or killed tween runs nothing";
    h->Restart();
    StepSeconds(1);
    EXPECT_EQ(log.size(), 4u) << "a killed tween does not come back";
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndEndlessTweensFinishTheirLoop) {
    int completes = 0;
    auto once = tween::DOLocalMoveX(tr, 10, 1)->SetDelay(5)->OnComplete([&] { ++completes; });
    // No frame has run and five seconds of delay remain, yet completing goes straight to the end
    // value and fires the callback.
    once->Complete();
    EXPECT_EQ(tr.localPosition().x, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(once->IsActive());

    tween::DOLocalMoveY(tr, 4, 1)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
    // After 2.5 s the tween is in its third loop. An endless tween has no last loop, so completing
    // it finishes the current one, at 3 * 4 = 12.
    StepSeconds(2.5);
    EXPECT_EQ(tween::Complete(go), 1);
    EXPECT_NEAR(tr.localPosition().y, 12, kNear) << "the third loop ends";
    EXPECT_EQ(tween::Count(go), 0);
}

// Calls by target return how many tweens they reached. The two on this object are always handled
// together, and the bystander's tween runs on through every step.
TEST_F(TweenTest, KillRewindAndRestartByTarget) {
    auto* other = GameObject::Create("bystander");
    int completes = 0;
    tween::DOLocalMoveX(tr, 10, 1)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    tween::DOScale(tr, 3.f, 2)->SetEase(Ease::Linear)->OnComplete([&] { ++completes; });
    tween::DOLocalMoveX(other->transform(), 10, 1)->SetEase(Ease::Linear);
    EXPECT_EQ(tween::Count(go), 2);
    EXPECT_EQ(tween::Count(nullptr), 0);

    StepSeconds(0.5);
    EXPECT_EQ(tween::Rewind(go), 2);
    EXPECT_EQ(tr.localPosition().x, 0);
    EXPECT_EQ(tr.localScale().x, 1);
    StepSeconds(0.2);
    EXPECT_EQ(tr.localPosition().x, 0) << "rewound tweens stay paused";

    // Restarting also undoes the pause left by the rewind. Half a second later the move is at 5,
    // and the scale, a quarter of the way from 1 to 3, is at 1.5.
    EXPECT_EQ(tween::Restart(go), 2);
    StepSeconds(0.5);
    EXPECT_NEAR(tr.localPosition().x, 5, kNear);
    EXPECT_NEAR(tr.localScale().x, 1.5f, kNear);

    // Completing before the kill puts the scale on 3 and fires its callback. The endless move
    // counts among the two as well.
    EXPECT_EQ(tween::Kill(go, true), 2);
    EXPECT_EQ(tr.localScale().x, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tween::Count(go), 0);
    StepSeconds(0.5);
    EXPECT_NEAR(other->transform().localPosition().x, 10, kNear) << "other objects' tweens go on";
}

TEST_F(TweenTest, PauseAndPlayHoldAndResume) {
    auto h = tween::DOLocalMoveX(tr, 10, 1)->SetEase(Ease::Linear);
    StepSeconds(0.2);
    EXPECT_EQ(tween::Pause(go), 1);
    EXPECT_FALSE(h->IsPlaying());
    // A second spent paused must not count: the tween resumes from 0.2 s, so another 0.3 s brings
    // it to 5.
    StepSeconds(1);
    EXPECT_NEAR(tr.localPosition().x, 2, kNear);
    h->Play();
    StepSeconds(0.3);
    EXPECT_NEAR(tr.localPosition().x, 5, kNear);
}

TEST_F(TweenTest, FromAndRelativeSwapOrOffsetTheEndValue) {
    tr.SetLocalPosition({2, 0, 0});
    // From swaps the ends: the object goes to 5 at once and travels back to the 2 it had, passing
    // 3.5 at half time.
    tween::DOLocalMoveX(tr, 5, 1)->SetEase(Ease::Linear)->From();
    EXPECT_EQ(tr.localPosition().x, 5) << "From jumps to its value at once";
    StepSeconds(0.5);
    EXPECT_NEAR(tr.localPosition().x, 3.5f, kNear);
    StepSeconds(0.5);
    EXPECT_EQ(tr.localPosition().x, 2);

    // Start is 2 + 3 = 5 and the end is the old position 2. The 1.2 s below cover the delay and
    // the run.
    tween::DOLocalMoveX(tr, 3, 1)->SetDelay(0.2f)->From(true);
    EXPECT_EQ(tr.localPosition().x, 5) << "relative From starts at current + value, even with a delay";
    StepSeconds(1.2);
    EXPECT_EQ(tr.localPosition().x, 2);

    auto h = tween::DOLocalMoveX(tr, 3, 1)->SetRelative()->SetAutoKill(false);
    StepSeconds(1);
    EXPECT_EQ(tr.localPosition().x, 5);
    // Moving the object away shows where Restart gets its start: it writes back the stored 2
    // before any frame runs, and the relative end stays at 5 rather than becoming 103.
    tr.SetLocalPosition({100, 0, 0});
    h->Restart();
    EXPECT_EQ(tr.localPosition().x, 2) << "restart goes back to the start it read, not the current value";
    StepSeconds(1);
    EXPECT_EQ(tr.localPosition().x, 5);
}

// ---------------------------------------------------------------- safety

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    auto* doomed = GameObject::Create("doomed");
    int updates = 0, completes = 0;
    auto h = tween::DOLocalMoveX(doomed->transform(), 10, 1)
                 ->OnUpdate([&updates, doomed] { updates += doomed->name().empty() ? 0 : 1; })
                 ->OnComplete([&completes, doomed] { completes += doomed->name().empty() ? 0 : 1; });
    StepSeconds(0.2);
    ASSERT_EQ(updates, 10);
    DestroyImmediate(doomed);
    StepSeconds(1);
    // Complete and Restart go through the handle, which outlives the target. Neither may write to
    // the transform, fire a callback or bring the tween back.
    h->Complete();
    h->Restart();
    StepSeconds(1);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(h->IsActive());
}

TEST_F(TweenTest, TargetDestroyedByItsOwnCallbackIsNotWrittenAfterwards) {
    // Each callback destroys the object whose transform the tween writes; ASan reports any write after.
    using Hook = std::function<TweenHandle(TweenHandle, TweenCallback)>;
    // The table covers the moments at which user code can run inside a tween's frame: before the
    // first write, after a write, and at the end of a loop.
    const std::vector<std::pair<const char*, Hook>> hooks = {
        {"start", [](TweenHandle t, TweenCallback cb) { return t->OnStart(std::move(cb)); }},
        {"update", [](TweenHandle t, TweenCallback cb) { return t->OnUpdate(std::move(cb)); }},
        {"step", [](TweenHandle t, TweenCallback cb) { return t->OnStepComplete(std::move(cb)); }},
    };
    for (auto& [name, hook] : hooks) {
        SCOPED_TRACE(name);
        auto* doomed = GameObject::Create("doomed");
        int after = 0;
        // Three loops mean that at the first step callback the tween still has work left, so it
        // must notice in the middle of its run that the target is gone.
        auto h = hook(tween::DOLocalMoveX(doomed->transform(), 10, 0.1f)->SetLoops(3),
                      [doomed] { DestroyImmediate(doomed); });
        h->OnComplete([&] { ++after; });
        StepSeconds(1);
        EXPECT_FALSE(h->IsActive());
        EXPECT_EQ(after, 0);
    }
}

TEST_F(TweenTest, ACallbackThatClearsItselfStaysCleared) {
    // Each callback empties its own slot on its first call; it must not be put back afterwards.
    using Hook = std::function<TweenHandle(TweenHandle, TweenCallback)>;
    // Each hook both installs a callback and, given nullptr, removes it, so the lambda below can
    // empty the very slot it is called from.
    const std::vector<std::pair<const char*, Hook>> hooks = {
        {"update", [](TweenHandle t, TweenCallback cb) { return t->OnUpdate(std::move(cb)); }},
        {"step", [](TweenHandle t, TweenCallback cb) { return t->OnStepComplete(std::move(cb)); }},
    };
    for (auto& [name, hook] : hooks) {
        SCOPED_TRACE(name);
        int calls = 0;
        TweenHandle h = tween::DOLocalMoveX(tr, 10, 0.1f)->SetLoops(5);
        // The copy named hook is needed because C++17 does not let a lambda capture a structured
        // binding by name. Left in place, the callback would run on all 25 frames in the update
        // case and five times in the step case.
        hook(h, [&, hook = hook] {
            ++calls;
            hook(h, nullptr);
        });
        StepSeconds(1);
        EXPECT_EQ(calls, 1);
    }
}

// The getter and setter hold a bare pointer to the component. Naming the component as the target
// is what ties the tween to its lifetime.
TEST_F(TweenTest, ValueTweenWithAComponentTargetStopsWithTheComponent) {
    struct Gauge : Component {
        float value = 0;
    };
    auto* gauge = go->AddComponent<Gauge>();
    int sets = 0;
    auto h = tween::To<float>([gauge] { return gauge->value; },
                              [gauge, &sets](float v) {
                                  gauge->value = v;
                                  ++sets;
                              },
                              1, 1)
                 ->SetTarget(gauge);
    EXPECT_EQ(h->Target(), gauge);
    EXPECT_EQ(tween::Count(gauge), 1);
    EXPECT_EQ(tween::Count(go), 0) << "the tween is on the component, not its object";
    StepSeconds(0.1);
    // Only the component goes; its object lives on. A tween that watched the object instead would
    // keep calling the setter on a destroyed component.
    DestroyImmediate(gauge);
    int before = sets;
    StepSeconds(1);
    EXPECT_EQ(sets, before);
    EXPECT_FALSE(h->IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensMidWalk) {
    auto* other = GameObject::Create("other");
    TweenHandle spawned;
    bool spawnedStarted = false;
    // Tweens are walked in the order they were made: this one moves 10 * 0.02 = 0.2, then the
    // instant one completes and kills both tweens on the other object, so the scale tween made
    // last never gets its turn.
    auto before = tween::DOLocalMoveX(other->transform(), 10, 1)->SetEase(Ease::Linear);
    // Instant, so it completes in the first walk; the tween made after it is reached in that same walk.
    tween::DOLocalMoveY(tr, 1, 0)->OnComplete([&] {
        tween::Kill(other);
        spawned =
            tween::DOLocalMoveZ(tr, 1, 1)->SetEase(Ease::Linear)->OnStart([&] { spawnedStarted = true; });
    });
    auto after = tween::DOScale(other->transform(), 5.f, 1);
    Step();
    ASSERT_TRUE(spawned);
    EXPECT_FALSE(before->IsActive());
    EXPECT_FALSE(after->IsActive());
    EXPECT_NEAR(other->transform().localPosition().x, 0.2f, kNear) << "moved before the kill";
    EXPECT_EQ(other->transform().localScale(), Vec3::One()) << "killed before its turn in the walk";
    EXPECT_EQ(tr.localPosition().z, 0) << "a tween made in a callback waits for the next frame";
    EXPECT_FALSE(spawnedStarted);
    // The tween made in the callback takes its first step here, 0.02 of the way to 1, while the
    // killed move stays at 0.2.
    Step();
    EXPECT_TRUE(spawnedStarted);
    EXPECT_NEAR(tr.localPosition().z, 0.02f, kNear);
    EXPECT_NEAR(other->transform().localPosition().x, 0.2f, kNear);

    // The first of these two clears the manager from within its own update. The second comes later
    // in the same walk and must not write y, even though it was active when the frame began.
    tween::DOLocalMoveX(tr, 1, 1)->OnUpdate([] { TweenManager::Current().KillAll(); });
    tween::DOLocalMoveY(tr, 5, 1);
    float y = tr.localPosition().y;
    Step();
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
    EXPECT_EQ(tr.localPosition().y, y);
}

// ---------------------------------------------------------------- transform shortcuts

TEST_F(TweenTest, RotationsTurnTheShortWayOrSpinThroughTheEulerDifference) {
    // From 30 to -31 degrees the short way is 61 degrees, so half time is at -0.5. From 0 to 270
    // the short way is -90, giving -45. The third mode keeps the full 540 degrees and is at 270
    // halfway.
    struct Case {
        const char* name;
        tween::RotateMode mode;
        Vec3 from, to;
        Vec3 atHalf;
    };
    const std::vector<Case> cases = {
        {"short way through zero", tween::RotateMode::Fast, {0, 0, 30}, {0, 0, -31}, {0, 0, -0.5f}},
        {"short way backwards", tween::RotateMode::Fast, {0, 0, 0}, {0, 270, 0}, {0, -45, 0}},
        {"beyond 360", tween::RotateMode::FastBeyond360, {0, 0, 0}, {0, 540, 0}, {0, 270, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr.SetLocalEulerAngles(c.from);
        tween::DOLocalRotate(tr, c.to, 1, c.mode)->SetEase(Ease::Linear);
        StepSeconds(0.5);
        // Angle compares orientations and not Euler numbers, so -45 and 315 count as the same.
        EXPECT_LT(Angle(tr.localRotation(), Quat::Euler(c.atHalf)), 0.1f);
        StepSeconds(0.5);
        EXPECT_LT(Angle(tr.localRotation(), Quat::Euler(c.to)), 0.1f);
    }
}

TEST_F(TweenTest, WorldMovesAndRotationsFollowTheParent) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    tr.SetParent(&parent->transform(), false);
    // The targets are in world space, under a parent that is both shifted and turned. The world
    // offset of 5 along z comes out as -5 on the parent's x axis, which the local position below
    // confirms.
    tween::DOMove(tr, {10, 0, 5}, 1);
    tween::DORotate(tr, {0, 0, 0}, 1);
    StepSeconds(1);
    ExpectVecNear(tr.position(), {10, 0, 5});
    EXPECT_LT(Angle(tr.rotation(), Quat{}), 0.01f);
    ExpectVecNear(tr.localPosition(), {-5, 0, 0});
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesFree) {
    tween::DOLocalMoveX(tr, 4, 1);
    tween::DOLocalMoveZ(tr, -4, 1);
    StepSeconds(0.5);
    // Writes y from outside while x and z are in motion, passing their current values back
    // unchanged. A tween that stored and wrote the whole vector would put y back to 0.
    tr.SetLocalPosition({tr.localPosition().x, 7, tr.localPosition().z});
    StepSeconds(0.5);
    EXPECT_EQ(tr.localPosition(), (Vec3{4, 7, -4}));
    // The object has no parent, so the world move on y shows up directly in the local position,
    // and the finished x and z must stay as they are.
    tween::DOMoveY(tr, 1, 0.5f);
    StepSeconds(0.5);
    EXPECT_EQ(tr.localPosition(), (Vec3{4, 1, -4}));
}

TEST_F(TweenTest, JumpHopsAboveTheStraightLineAndLandsOnTheEnd) {
    // Two hops of one second each cover 2 units and rise to 2. The top of the first is at x = 1
    // after 0.5 s, and it lands at x = 2 after 1 s. A further 0.3 s gives a height of 4 * 2 * 0.3
    // * 0.7 = 1.68.
    tween::DOLocalJump(tr, {4, 0, 0}, 2, 2, 2)->SetEase(Ease::Linear);
    StepSeconds(0.5);
    ExpectVecNear(tr.localPosition(), {1, 2, 0});
    StepSeconds(0.5);
    ExpectVecNear(tr.localPosition(), {2, 0, 0});
    StepSeconds(0.3);
    ExpectVecNear(tr.localPosition(), {2.6f, 1.68f, 0});
    StepSeconds(0.7);
    EXPECT_EQ(tr.localPosition(), (Vec3{4, 0, 0}));
}

TEST_F(TweenTest, RotationShakeWobblesWithinItsStrengthAndComesBackToTheStart) {
    const Quat start = Quat::Euler(10, 20, 0);
    tr.SetLocalRotation(start);
    // Fixing the seed makes the swings repeatable, so the thresholds on the early and late swings
    // judge the same shake on every run.
    Random::InitState(7);
    auto h = tween::DOShakeRotation(tr, 1, {0, 0, 15})->SetEase(Ease::Linear);
    float early = 0, late = 0;  // largest swing in the first and in the last 0.3 s
    for (int i = 0; i < 50; ++i) {
        Step();
        float a = Angle(tr.localRotation(), start);
        // The allowance of 0.01 over the strength is for rounding in the rotation and in the angle
        // measured from it.
        EXPECT_LE(a, 15.01f);
        if (i < 15) early = std::max(early, a);
        if (i >= 35) late = std::max(late, a);
    }
    EXPECT_GT(early, 5.f);
    EXPECT_LT(late, early) << "fading out";
    EXPECT_FALSE(h->IsActive());
    EXPECT_LT(Angle(tr.localRotation(), start), 1e-3f);
}

TEST_F(TweenTest, SameSeedGivesTheSameShake) {
    auto sample = [&](uint64_t seed) {
        World w;
        const test_support::Stepper frames(w);
        Transform& t = GameObject::Create("shaken")->transform();
        // Seeded before the tween is made, so its random numbers come from this seed whether they
        // are drawn at creation or on the first frame.
        Random::InitState(seed);
        tween::DOShakeRotation(t, 1, {5, 5, 15}, 10, 90, false)->SetLoops(-1, LoopType::Yoyo);
        frames.Step(17);
        return t.localRotation();
    };
    // Equal seeds must agree across separate worlds, which shows that nothing carries over from
    // one sample to the next. The third seed guards against a shake that ignores the generator.
    Quat a = sample(42), b = sample(42), c = sample(43);
    EXPECT_LT(Angle(a, b), 1e-5f);
    EXPECT_GT(Angle(a, c), 0.1f);
}

TEST_F(TweenTest, PunchesAndPositionShakesSwingAroundTheStartAndEndOnIt) {
    using Make = std::function<TweenHandle(Transform&)>;
    using Read = std::function<Vec3(const Transform&)>;
    // Each case supplies its own way to make the tween and to read the property it moves, so a
    // single loop can check scale and position alike.
    struct Case {
        const char* name;
        Make make;
        Read read;
        Vec3 probe;  // direction the swings are measured along
    };
    const std::vector<Case> cases = {
        {"punch scale",
         [](Transform& t) {
             return tween::DOPunchScale(t, {0.5f, 0.5f, 0.5f}, 1);
         },
         [](const Transform& t) { return t.localScale(); },
         {1, 1, 1}},
        {"punch position",
         [](Transform& t) {
             return tween::DOPunchPosition(t, {0, 2, 0}, 1, 6, 0.5f);
         },
         [](const Transform& t) { return t.localPosition(); },
         {0, 1, 0}},
        {"shake position",
         [](Transform& t) {
             return tween::DOShakePosition(t, 1, {1, 0, 1});
         },
         [](const Transform& t) { return t.localPosition(); },
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const test_support::Stepper frames(w);
        Transform& t = GameObject::Create("punched")->transform();
        t.SetLocalPosition({3, 3, 3});
        const Vec3 start = c.read(t);
        c.make(t)->SetEase(Ease::Linear);
        float above = 0, below = 0;
        for (int i = 0; i < 50; ++i) {
            frames.Step();
            // The dot product gives a signed swing, needed to tell an overshoot to the far side
            // from a mere return. Along (1, 1, 1) it adds up the three axes, so a scale change of
            // 0.5 on each counts as 1.5.
            float s = Dot(c.read(t) - start, c.probe);
            above = std::max(above, s);
            below = std::min(below, s);
        }
        EXPECT_GT(above, 0.1f);
        EXPECT_LT(below, -0.05f) << "swings past the start";
        // Exact equality is meant: the last frame must put back the start value itself, with no
        // trace of the swings.
        EXPECT_EQ(c.read(t), start);
    }
}

TEST_F(TweenTest, PathRunsAtConstantSpeedAndFacesAlongIt) {
    // The two legs are 10 long each, so two seconds at constant speed make 10 units per second: 5
    // along the first leg after 0.5 s and halfway up the second after 1.5 s.
    auto h = tween::DOPath(tr, {{10, 0, 0}, {10, 0, 10}}, 2)->SetLookAt(0.01f);
    h->SetEase(Ease::Linear);
    StepSeconds(0.5);
    ExpectVecNear(tr.position(), {5, 0, 0});
    ExpectVecNear(tr.forward(), {1, 0, 0});
    StepSeconds(1);
    ExpectVecNear(tr.position(), {10, 0, 5});
    ExpectVecNear(tr.forward(), {0, 0, 1});
    StepSeconds(0.5);
    EXPECT_EQ(tr.position(), (Vec3{10, 0, 10}));
    SCOPED_TRACE("at the end it keeps facing along the last stretch");
    ExpectVecNear(tr.forward(), {0, 0, 1});
}

TEST_F(TweenTest, PathModesAndCurvedPaths) {
    struct Case {
        const char* name;
        PathType type;
        PathMode mode;
    };
    for (const Case& c : std::vector<Case>{{"full 3D", PathType::Linear, PathMode::Full3D},
                                           {"top down", PathType::Linear, PathMode::TopDown2D},
                                           {"curved", PathType::CatmullRom, PathMode::Full3D}}) {
        SCOPED_TRACE(c.name);
        World w;
        const test_support::Stepper frames(w);
        Transform& t = GameObject::Create("flyer")->transform();
        // The first leg climbs 5 while going 10 forward. After 0.2 s the object is still on it, so
        // a full 3D path should tilt the nose up and the top-down mode should drop the vertical
        // part.
        t.SetLocalPosition({0, 0, -10});
        const Vec3 corner{0, 5, 0}, end{10, 5, 0};
        auto h = tween::DOLocalPath(t, {corner, end}, 1, c.type, c.mode)->SetLookAt(0.05f);
        h->SetEase(Ease::Linear);
        frames.Step(10);
        Vec3 f = t.forward();
        if (c.mode == PathMode::TopDown2D) {
            EXPECT_NEAR(f.y, 0, kNear) << "stays level";
            ExpectVecNear(t.up(), Vec3::Up());
        } else {
            EXPECT_GT(f.y, 0.1f) << "pitches up the climb";
        }
        EXPECT_GT(f.z, 0.5f);
        float nearest = 1e9f;
        // The straight path is about 21 units long, so neighbouring samples lie about 0.001 apart
        // and one must fall well within the limit if the path really goes through the corner.
        for (int i = 0; i <= 20000; ++i)
            nearest = std::min(nearest, Distance(h->PointAt(i / 20000.f), corner));
        EXPECT_LT(nearest, 2e-3f) << "the path passes through every point";
        frames.Step(50);
        ExpectVecNear(t.localPosition(), end, 1e-4f);
    }
}

TEST_F(TweenTest, PathWithoutPointsOrWithRepeatsStaysFinite) {
    tr.SetLocalPosition({1, 2, 3});
    // With no points there is no direction to face either, so the look-at setting must leave the
    // object alone as well.
    auto empty = tween::DOLocalPath(tr, {}, 1)->SetLookAt(0.1f);
    StepSeconds(0.5);
    EXPECT_EQ(tr.localPosition(), (Vec3{1, 2, 3}));
    empty->Kill();
    // The first two points repeat the start, which makes stretches of zero length. Dividing by
    // such a length or normalising its direction would give NaN, which the check on the rotation
    // would catch.
    tween::DOLocalPath(tr, {{1, 2, 3}, {1, 2, 3}, {4, 2, 3}}, 1, PathType::CatmullRom)->SetLookAt(1);
    StepSeconds(1.02);
    ExpectVecNear(tr.localPosition(), {4, 2, 3}, 1e-4f);
    EXPECT_TRUE(std::isfinite(tr.localRotation().w));
    ExpectVecNear(tr.forward(), {1, 0, 0});
}

// ---------------------------------------------------------------- values

TEST_F(TweenTest, ValueTweensCoverColoursAlphaFloatsAndRotations) {
    // Four value types run side by side over the same second. Their variables are captured by
    // reference, so each check reads what the setters last stored.
    Color tint{1, 0, 0, 1};
    tween::To<Color>([&] { return tint; }, [&](Color c) { tint = c; }, Color{0, 0, 1, 0}, 1)
        ->SetEase(Ease::Linear);
    Color fade{1, 1, 1, 1};
    tween::ToAlpha([&] { return fade; }, [&](Color c) { fade = c; }, 0, 1)->SetEase(Ease::Linear);
    std::vector<float> seen;
    tween::Float(10, 20, 1, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
    Quat q = Quat::Euler(0, 0, 0);
    tween::To<Quat>([&] { return q; }, [&](Quat v) { q = v; }, Quat::Euler(0, 90, 0), 1)
        ->SetEase(Ease::Linear);

    StepSeconds(0.5);
    EXPECT_NEAR(tint.r, 0.5f, kNear);
    EXPECT_NEAR(tint.b, 0.5f, kNear);
    EXPECT_NEAR(fade.a, 0.5f, kNear);
    fade.g = 0;  // someone else recolours meanwhile: the alpha tween leaves it
    EXPECT_LT(Angle(q, Quat::Euler(0, 45, 0)), 0.01f);
    StepSeconds(0.5);
    EXPECT_EQ(tint, (Color{0, 0, 1, 0}));
    EXPECT_EQ(fade, (Color{1, 0, 1, 0}));
    ASSERT_FALSE(seen.empty());
    // The first value handed to the setter is that of the first frame, 10 + 10 * 0.02, and not the
    // start value itself.
    EXPECT_NEAR(seen.front(), 10.2f, kNear);
    EXPECT_EQ(seen.back(), 20);
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, SequencePlaysItemsInTimelineOrder) {
    // The note is captured by value, because the callback runs long after the argument has gone.
    auto note = [&](std::string s) { return [this, s] { log.push_back(s); }; };
    auto s = tween::NewSequence();
    s->Append(tween::DOLocalMoveX(tr, 1, 0.5f)->SetEase(Ease::Linear)->OnComplete(note("x")));
    s->Append(tween::DOLocalMoveY(tr, 1, 0.5f)->SetEase(Ease::Linear)->OnComplete(note("y")));
    // Join starts the scale together with the part appended last, at 0.5 s, so it adds nothing to
    // the length.
    s->Join(tween::DOScale(tr, 2.f, 0.5f)->SetEase(Ease::Linear)->OnComplete(note("scale")));
    s->AppendInterval(0.2f);
    s->AppendCallback(note("callback"));
    // Inserted at time 0, this runs beside the first part although it is added last. The timeline
    // is z from 0 to 0.2, x from 0 to 0.5, y and scale from 0.5 to 1.0, then the interval up to
    // the callback at 1.2.
    s->Insert(0, tween::DOLocalMoveZ(tr, 1, 0.2f)->SetEase(Ease::Linear)->OnComplete(note("z")));
    s->OnComplete(note("sequence"));
    EXPECT_FLOAT_EQ(s->Duration(), 1.2f);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 1) << "the parts belong to the sequence";

    StepSeconds(0.24);
    ExpectVecNear(tr.localPosition(), {0.48f, 0, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"z"}));
    StepSeconds(0.5);
    ExpectVecNear(tr.localPosition(), {1, 0.48f, 1});
    EXPECT_NEAR(tr.localScale().x, 1.48f, kNear);
    // This brings the clock to 1.18 s, one frame short of the callback. That last frame then fires
    // the callback before the sequence's own completion.
    StepSeconds(0.44);
    EXPECT_EQ(log, (std::vector<std::string>{"z", "x", "y", "scale"}))
        << "the callback waits out the interval";
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"z", "x", "y", "scale", "callback", "sequence"}));
    EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenTest, SequencePartsReadTheirStartWhenReached) {
    auto s = tween::NewSequence();
    s->Append(tween::DOLocalMoveX(tr, 2, 0.5f)->SetRelative());
    // This part must take its start from where the first one ended, 2, and so reach 4. Had both
    // read their start when the sequence was built, the object would never pass 2.
    s->Append(tween::DOLocalMoveX(tr, 2, 0.5f)->SetRelative());
    s->SetLoops(2, LoopType::Restart);
    StepSeconds(0.98);
    EXPECT_GT(tr.localPosition().x, 3.9f);
    // At 1.1 s the second loop is 0.1 s into its first part. Restarting puts x back to 0 first, so
    // the sequence ends at 4 again and not at 8.
    StepSeconds(0.12);
    EXPECT_LT(tr.localPosition().x, 2) << "the second loop starts over from the sequence's start";
    StepSeconds(0.9);
    EXPECT_EQ(tr.localPosition().x, 4);
}

TEST_F(TweenTest, SequenceLoopsRepeatOrPlayBack) {
    // After 62 frames, or 1.24 s, the restarted loop is at 2.4 and the yoyo at 7.6 on its way
    // back. A part completes once for each forward pass, hence two completions against one.
    struct Case {
        const char* name;
        LoopType type;
        float atOnePointTwoFour, end;
        int partCompletes;
    };
    for (const Case& c : std::vector<Case>{{"restart", LoopType::Restart, 2.4f, 10, 2},
                                           {"yoyo", LoopType::Yoyo, 7.6f, 0, 1}}) {
        SCOPED_TRACE(c.name);
        World w;
        const test_support::Stepper frames(w);
        Transform& t = GameObject::Create("seq")->transform();
        int parts = 0, callbacks = 0;
        auto s = tween::NewSequence();
        s->Append(tween::DOLocalMoveX(t, 10, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++parts; }));
        s->InsertCallback(0.5f, [&] { ++callbacks; });
        s->SetLoops(2, c.type);
        frames.Step(62);
        EXPECT_NEAR(t.localPosition().x, c.atOnePointTwoFour, kNear);
        frames.Step(100);
        EXPECT_NEAR(t.localPosition().x, c.end, 1e-5f);
        EXPECT_EQ(parts, c.partCompletes);
        EXPECT_EQ(callbacks, c.type == LoopType::Restart ? 2 : 1) << "callbacks fire going forward only";
    }
}

TEST_F(TweenTest, SequenceRewindRestartAndKill) {
    int calls = 0;
    auto s = tween::NewSequence();
    s->Append(tween::DOLocalMoveX(tr, 10, 1)->SetEase(Ease::Linear));
    s->Append(tween::DOLocalMoveY(tr, 10, 1)->SetEase(Ease::Linear));
    s->InsertCallback(0, [&] { ++calls; });
    // Giving the sequence a target lets the calls by object find it, and it counts as one tween
    // however many parts it has.
    s->SetTarget(go);
    // By now the first part has finished and the second is halfway, so the rewind has to undo
    // both, including the part that is no longer running.
    StepSeconds(1.5);
    EXPECT_EQ(tween::Rewind(go), 1);
    EXPECT_EQ(tr.localPosition(), Vec3{});
    StepSeconds(0.5);
    EXPECT_EQ(tr.localPosition(), Vec3{});
    tween::Restart(go);
    StepSeconds(0.5);
    ExpectVecNear(tr.localPosition(), {5, 0, 0});
    EXPECT_EQ(calls, 2) << "a callback at time 0 fires again after a restart";
    // Killing the sequence stops its parts with it: x stays at 5 and y never starts.
    tween::Kill(go);
    StepSeconds(1);
    ExpectVecNear(tr.localPosition(), {5, 0, 0});
}

TEST_F(TweenTest, SequenceRefusesPartsItCannotOwn) {
    // Sets up the kinds of tween a sequence must turn down: one that has already moved, one that
    // is dead, and one that belongs to another sequence. The refusal is an error in the log, and
    // the caller carries on.
    auto running = tween::DOLocalMoveX(tr, 10, 1)->SetEase(Ease::Linear);
    Step();
    auto killed = tween::DOLocalMoveY(tr, 1, 1);
    killed->Kill();
    auto owned = tween::DOLocalMoveZ(tr, 1, 1);
    auto s = tween::NewSequence();
    s->Append(owned);
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"already ran", [&] { s->Append(running); }, "already run"},
        {"killed", [&] { s->Join(killed); }, "already run or was killed"},
        {"nothing", [&] { s->Insert(0, nullptr); }, "no tween"},
        {"in another", [&] { tween::NewSequence()->Append(owned); }, "already in a sequence"},
        {"itself", [&] { s->Append(s); }, "cannot contain itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture per case means that an error logged by an earlier case cannot satisfy this
        // one.
        LogCapture logs;
        c.act();
        EXPECT_TRUE(logs.ContainsError(c.error));
    }
    // The refused tween had run one frame before, so it is now at 0.52 s and x = 5.2. The same
    // frames set the sequence going, which the checks below depend on.
    StepSeconds(0.5);
    EXPECT_NEAR(tr.localPosition().x, 5.2f, kNear) << "a refused tween keeps running on its own";

    for (auto add :
         std::vector<std::function<void()>>{[&] { s->AppendInterval(1); }, [&] { s->AppendCallback([] {}); },
                                            [&] { s->Append(tween::DOScale(tr, 2.f, 1)); }}) {
        LogCapture logs;
        add();
        EXPECT_TRUE(logs.ContainsError("already running")) << "a running sequence takes no more items";
    }
}

TEST_F(TweenTest, SequencePartOnADestroyedTargetDropsOutAndTheRestGoesOn) {
    auto* doomed = GameObject::Create("doomed");
    bool done = false;
    auto s = tween::NewSequence();
    s->Append(tween::DOLocalMoveX(doomed->transform(), 10, 1));
    s->Join(tween::DOLocalMoveX(tr, 10, 1));
    s->OnComplete([&] { done = true; });
    StepSeconds(0.5);
    DestroyImmediate(doomed);
    // The clock reaches 1.1 s, past the one-second length. Had the lost part taken the sequence
    // down with it, x would have stopped at 7.5 and the completion callback would never have run.
    StepSeconds(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(tr.localPosition().x, 10);
}

}  // namespace
