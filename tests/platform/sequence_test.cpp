/*
 * Tests coroutines owned by components, then scene loading and the world's clock. A sequence runs
 * to its first wait as soon as it is started and afterwards resumes only when the world is
 * stepped, so the tests alternate between stepping time and reading what the sequence wrote down.
 * Those records are passed by reference and have to outlive the sequence. Ending is checked from
 * both sides: nothing more is written, and the world's count of running coroutines is back at
 * zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// Adds nothing to Component; the tests only need something that can own sequences.
struct Host : Component {};

class SequenceTest : public test_support::WorldTest {
  protected:
    // Created while the fixture is being built, which works because the base class, with its
    // world, is complete by then.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
};

// Leaves a mark after each wait, so the length of the log tells how far the sequence came: one
// entry at the start, four at the end.
Coroutine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await WaitForSeconds{0.5f};
    log.push_back("after 0.5");
    co_await NextFrame{};
    log.push_back("next frame");
    co_await WaitForSeconds{0.5f};
    log.push_back("after 1.0");
}

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenResumesOnGameTime) {
    host->StartCoroutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // 0.48 seconds fall just short of the 0.5 wait, and the next 0.02 complete it.
    StepSeconds(0.48);
    EXPECT_EQ(log.size(), 1u);
    StepSeconds(0.02);
    EXPECT_EQ(log.back(), "after 0.5");
    Step();
    EXPECT_EQ(log.back(), "next frame");
    StepSeconds(0.5);
    EXPECT_EQ(log.back(), "after 1.0");
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroPausesGameTimeButNotRealtimeWaits) {
    bool game = false, real = false;
    // The flag is a parameter and not a capture. The coroutine keeps its parameters, but captures
    // live in the lambda, a temporary that is gone before the first wait ends.
    host->StartCoroutine([](bool& done) -> Coroutine {
        co_await WaitForSeconds{0.1f};
        done = true;
    }(game));
    host->StartCoroutine([](bool& done) -> Coroutine {
        co_await WaitForSecondsRealtime{0.1f};
        done = true;
    }(real));
    // A whole second passes in real time but none in game time, so only the realtime wait can
    // finish.
    world.SetTimeScale(0);
    StepSeconds(1.0);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    world.SetTimeScale(1);
    StepSeconds(0.1);
    EXPECT_TRUE(game);
}

TEST_F(SequenceTest, StopsWhenOwnerIsSwitchedOffOrDestroyed) {
    host->StartCoroutine(Steps(log));
    // Off and on again before time passes: the sequence must be gone already, not merely paused.
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    StepSeconds(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "switching off drops the sequence for good";

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    std::vector<std::string> otherLog;
    other->StartCoroutine(Steps(otherLog));
    Destroy(&other->gameObject());
    StepSeconds(2);
    EXPECT_EQ(otherLog, (std::vector<std::string>{"start"}));
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

// The owner counts its unfinished sequences to skip the stop walk when it has none; however an
// earlier one ended, the count must still see the one left running.
TEST_F(SequenceTest, SwitchingOffStopsTheSequenceLeftHoweverTheOthersEnded) {
    // Each case ends one sequence in its own way on a fresh owner. The test then starts another
    // and switches the object off, which has to stop it.
    struct Case {
        const char* name;
        void (*endFirst)(Host& host, World& world);
    };
    const Case cases[] = {
        {"finished before its first wait",
         [](Host& h, World&) { h.StartCoroutine([]() -> Coroutine { co_return; }()); }},
        {"finished after a wait",
         [](Host& h, World& w) {
             h.StartCoroutine([]() -> Coroutine { co_await NextFrame{}; }());
             w.Step(0.02);
             w.Step(0.02);
         }},
        {"stopped by id",
         [](Host& h, World&) {
             // The loop never ends by itself, so only the stop can finish this sequence.
             h.StopCoroutine(h.StartCoroutine([]() -> Coroutine {
                 for (;;) co_await NextFrame{};
             }()));
         }},
        {"stopped by id from inside its own step",
         [](Host& h, World& w) {
             // Static, so the coroutine can name it without a capture. It is assigned only after
             // StartCoroutine returns, by which time the body has run to its first wait; that wait
             // keeps it from reading the id too early.
             static CoroutineId self;
             self = h.StartCoroutine([](Host& owner) -> Coroutine {
                 co_await NextFrame{};
                 owner.StopCoroutine(self);
                 co_await NextFrame{};
             }(h));
             w.Step(0.02);
             w.Step(0.02);
             w.Step(0.02);
         }},
        {"stopped twice",
         [](Host& h, World&) {
             CoroutineId id = h.StartCoroutine([]() -> Coroutine {
                 for (;;) co_await NextFrame{};
             }());
             // The second stop must not lower the owner's count again. Counted twice, one start
             // and two stops would leave -1, the next start would bring it to 0, and switching off
             // would skip a sequence that is still running.
             h.StopCoroutine(id);
             h.StopCoroutine(id);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = GameObject::Create(c.name)->AddComponent<Host>();
        c.endFirst(*owner, world);
        std::vector<std::string> steps;
        owner->StartCoroutine(Steps(steps));
        owner->gameObject().SetActive(false);
        owner->gameObject().SetActive(true);
        StepSeconds(2);
        EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
        EXPECT_EQ(world.RunningCoroutineCount(), 0u);
    }
}

TEST_F(SequenceTest, DisablingTheComponentKeepsItsSequences) {
    host->StartCoroutine(Steps(log));
    // Disabling the component differs from deactivating its object: the sequence carries on to the
    // end. The 1.1 seconds cover two waits of 0.5 and the frame between them.
    host->SetEnabled(false);
    StepSeconds(1.1);
    EXPECT_EQ(log.back(), "after 1.0");
}

TEST_F(SequenceTest, SeveralPerObjectAndStopById) {
    int a = 0, b = 0;
    // The lambda has a name and lives until the test ends, and each call makes a separate sequence
    // with its own counter.
    auto counter = [](int& n) -> Coroutine {
        for (;;) {
            co_await WaitForSeconds{0.1f};
            ++n;
        }
    };
    CoroutineId ida = host->StartCoroutine(counter(a));
    host->StartCoroutine(counter(b));
    StepSeconds(0.3);
    // Stops only the first counter, which stays at 3 ticks of 0.1 seconds while the other goes on
    // to 6.
    host->StopCoroutine(ida);
    StepSeconds(0.3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
    host->StopAllCoroutines();
    StepSeconds(0.3);
    EXPECT_EQ(b, 6);
}

TEST_F(SequenceTest, WaitUntilAndNestedSequences) {
    bool open = false;
    host->StartCoroutine([](bool& gate, std::vector<std::string>& out) -> Coroutine {
        // The condition may capture by reference here, because gate belongs to the coroutine's own
        // frame, which lives on while it waits.
        co_await WaitUntil{[&] { return gate; }};
        out.push_back("gate");
        // Waiting on another coroutine starts it in the same step, and the parent goes on in the
        // step in which the child ends. That is why "gate" and "child start" appear together, as
        // do "child end" and "parent end".
        co_await [](std::vector<std::string>& o) -> Coroutine {
            o.push_back("child start");
            co_await WaitForSeconds{0.2f};
            o.push_back("child end");
        }(out);
        out.push_back("parent end");
    }(open, log));
    StepSeconds(0.5);
    EXPECT_TRUE(log.empty());
    open = true;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"gate", "child start"}));
    StepSeconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"gate", "child start", "child end", "parent end"}));
}

TEST_F(SequenceTest, SequenceMayDestroyItsOwnObject) {
    auto* self = GameObject::Create("self")->AddComponent<Host>();
    Ref<GameObject> ref(&self->gameObject());
    self->StartCoroutine([](Host* h) -> Coroutine {
        co_await WaitForSeconds{0.1f};
        // The object goes away while its own sequence is running, so h must not be touched after
        // this line.
        DestroyImmediate(&h->gameObject());
    }(self));
    StepSeconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

TEST_F(SequenceTest, StartOnInactiveObjectIsRefusedWithAnError) {
    LogCapture capture;
    host->gameObject().SetActive(false);
    // Refusal returns id 0. The log stays empty because calling Steps only creates the coroutine;
    // its body runs once it is started.
    EXPECT_EQ(host->StartCoroutine(Steps(log)), 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(capture.Count(LogKind::Error), 1);
}

TEST_F(SequenceTest, InvokeCallsLater) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.3f);
    StepSeconds(0.28);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.04);
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- scenes and time

struct Survivor : Component {
    // Static, so the count can still be read after the component itself is gone.
    static int destroyed;
    void OnDestroy() override { ++destroyed; }
};
int Survivor::destroyed = 0;

TEST(SceneTest, LoadReplacesActiveSceneButKeepsPersistentObjects) {
    World world;
    const test_support::Stepper frames(world);
    auto& sm = world.sceneManager();
    // The callbacks fill a scene when it is loaded, not when it is registered.
    sm.Register(0, "Loading", [] {
        GameObject::Create("loader");
        auto* keep = GameObject::Create("services");
        keep->AddComponent<Survivor>();
        DontDestroyOnLoad(keep);
    });
    sm.Register(1, "Main", [] { GameObject::Create("main-root"); });
    ASSERT_TRUE(sm.Boot(0));
    EXPECT_NE(GameObject::Find("loader"), nullptr);
    Survivor::destroyed = 0;

    auto op = sm.LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Has to be set before the first step; progress then waits at 0.9 and the old scene stays in
    // place, even after 100 frames.
    op->allowSceneActivation = false;
    frames.Step(100);
    EXPECT_FLOAT_EQ(op->progress, 0.9f) << "held back before activation";
    EXPECT_NE(GameObject::Find("loader"), nullptr);
    op->allowSceneActivation = true;
    frames.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(sm.GetActiveScene().name(), "Main");
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    EXPECT_NE(GameObject::Find("main-root"), nullptr);
    EXPECT_NE(GameObject::Find("services"), nullptr);
    EXPECT_EQ(Survivor::destroyed, 0);
    EXPECT_NEAR(world.timeSinceLevelLoad(), 0, 1e-9);
}

TEST(SceneTest, UnknownSceneIsAnError) {
    World world;
    LogCapture capture;
    // Both ways of loading refuse an unregistered index, and each logs one error, hence the count
    // of two.
    EXPECT_FALSE(world.sceneManager().LoadScene(7));
    EXPECT_EQ(world.sceneManager().LoadSceneAsync(7), nullptr);
    EXPECT_EQ(capture.Count(LogKind::Error), 2);
}

TEST(TimeTest, ScaleFixedStepsAndFrameCount) {
    World world;
    // Frames of 0.01 seconds, so 100 of them make one second and two of them make one physics
    // step.
    const test_support::Stepper halfFrames(world, 0.01);
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    halfFrames.Step(100);
    EXPECT_EQ(f->steps, 50) << "fifty physics steps per game second";
    world.SetTimeScale(0.5f);
    halfFrames.Step(100);
    // One second at full speed and one at half make 1 + 0.5 = 1.5 seconds of game time, against 2
    // of real time.
    EXPECT_NEAR(world.time(), 1.5, 1e-9);
    EXPECT_NEAR(world.unscaledTime(), 2.0, 1e-9);
    EXPECT_EQ(world.frameCount(), 200u);
    world.SetTimeScale(0);
    halfFrames.Step();
    EXPECT_EQ(world.deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), 0.01f);
}

}  // namespace
