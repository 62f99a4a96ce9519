/*
 * Pins down where in a frame the phase hooks and queued completions run, and what ends them. Hooks
 * and a component's callbacks append words to one shared log, so comparing a single vector proves
 * their relative order. Later cases cover lifetime: a hook ends with its owner or through its
 * token, and a completion runs only if its owner is still alive when the frame drains the queue.
 * Posting is also done from worker threads, while running happens inside Step() on the test's own
 * thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// Notes where in the frame a component's callbacks land, beside the phase hooks.
class Marker : public Component {
  public:
    // Has to be set before the first frame that reaches the component, as the callbacks use it
    // without a check.
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

class FramePhasesTest : public test_support::WorldTest {
  protected:
    // `what` is copied into the closure, since the parameter is gone by the time the phase runs. A
    // test may keep the token for Remove or ignore it and let the owner end the hook.
    HookToken Note(FramePhase phase, Ref<Object> owner, std::string what) {
        return world.phases().Add(phase, owner, [this, what] { log.push_back(what); });
    }
    std::vector<std::string> log;
};

TEST_F(FramePhasesTest, HooksRunAtTheirPointOfTheFrame) {
    GameObject* go = GameObject::Create("marker");
    auto* m = go->AddComponent<Marker>();
    m->log = &log;
    Step();  // Start
    // Drops what the first frame logged, so that only the frame with the hooks is compared.
    log.clear();
    for (FramePhase p : {FramePhase::FrameStart, FramePhase::AfterInput, FramePhase::Completions,
                         FramePhase::AfterPhysics, FramePhase::AfterUpdate, FramePhase::EndOfFrame})
        Note(p, go, ToString(p));
    // Expected between "AfterInput" and "Completions": the queue is drained before that phase's
    // own hooks run.
    world.completions()->Post(Ref<Object>(go), [this] { log.push_back("completion"); });
    Step();
    EXPECT_EQ(
        log, (std::vector<std::string>{"FrameStart", "AfterInput", "completion", "Completions", "FixedUpdate",
                                       "AfterPhysics", "Update", "AfterUpdate", "LateUpdate", "EndOfFrame"}));
}

TEST_F(FramePhasesTest, ApplicationEventsRunTheirPhases) {
    GameObject* go = GameObject::Create("owner");
    for (FramePhase p :
         {FramePhase::ApplicationPause, FramePhase::ApplicationResume, FramePhase::ApplicationQuit})
        Note(p, go, ToString(p));
    // No Step() follows: these phases run inside the calls themselves.
    world.SetApplicationPause(true);
    world.SetApplicationPause(false);
    world.ApplicationQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"ApplicationPause", "ApplicationResume", "ApplicationQuit"}));
}

TEST_F(FramePhasesTest, AHookEndsWithItsOwnerOrItsToken) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    HookToken ta = Note(FramePhase::EndOfFrame, a, "a");
    HookToken tb = Note(FramePhase::EndOfFrame, b, "b");
    HookToken free = world.phases().AddUnowned(FramePhase::EndOfFrame, [this] { log.push_back("free"); });
    Step();
    // Hooks of one phase run in the order they were added, owned or not.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "free"}));
    EXPECT_NE(ta, tb);

    log.clear();
    DestroyImmediate(a);
    EXPECT_TRUE(world.phases().Remove(free));
    EXPECT_FALSE(world.phases().Remove(free)) << "a token ends its hook once";
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(world.phases().Remove(ta)) << "the owner's end removed it";
    EXPECT_EQ(world.phases().Count(FramePhase::EndOfFrame), 1u);

    // A refused hook comes back as a token that tests false, which is how a caller can tell.
    EXPECT_FALSE(world.phases().Add(FramePhase::EndOfFrame, Ref<Object>(), [] {})) << "no owner, no hook";
    EXPECT_FALSE(world.phases().AddUnowned(FramePhase::EndOfFrame, {})) << "no function, no hook";
}

TEST_F(FramePhasesTest, HooksMayRemoveThemselvesAndOthersAndAddMoreWhileTheyRun) {
    GameObject* go = GameObject::Create("owner");
    // Declared ahead of the hook so that the lambda can capture them by reference. Both get their
    // values after it is built and are read only when Step() runs it.
    HookToken self, later;
    self = world.phases().Add(FramePhase::AfterUpdate, go, [&] {
        log.push_back("self");
        world.phases().Remove(self);
        world.phases().Remove(later);
        world.phases().Add(FramePhase::AfterUpdate, go, [&] { log.push_back("added"); });
    });
    later = Note(FramePhase::AfterUpdate, go, "later");
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"self"})) << "removed hooks do not run; added ones wait";
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST_F(FramePhasesTest, CompletionsFromOtherThreadsRunOnTheMainThreadWhileTheirOwnerLives) {
    GameObject* kept = GameObject::Create("kept");
    GameObject* gone = GameObject::Create("gone");
    auto queue = world.completions();
    // Made on the main thread before the workers start, so that no worker builds a reference from
    // a raw pointer.
    const Ref<Object> keptRef(kept), goneRef(gone);
    auto weakOwner = std::make_shared<int>(0);
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because a failure could raise it from several threads at once. `order` has no lock
    // and relies on the completions running on one thread.
    std::atomic<int> ranOffMain{0};
    std::vector<int> order;
    constexpr int kPerThread = 200;
    std::vector<std::thread> workers;
    // Thread 0 posts for the object destroyed below, 1 for the weak owner, 2 and 3 for the kept
    // object. Of 4 x 200 posts, 400 must run and 400 be dropped.
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto note = [&, t] {
                    if (std::this_thread::get_id() != main) ++ranOffMain;
                    order.push_back(t);
                };
                if (t == 0)
                    queue->Post(goneRef, note);
                else if (t == 1)
                    queue->Post(std::weak_ptr<const void>(weakOwner), note);
                else
                    queue->Post(keptRef, note);
            }
        });
    // Joined before the owners end, so that all 800 posts are queued and the counts are exact.
    for (auto& w : workers) w.join();
    DestroyImmediate(gone);
    weakOwner.reset();
    EXPECT_TRUE(order.empty()) << "nothing runs before the frame";
    Step();
    EXPECT_EQ(order.size(), 2u * kPerThread) << "only the live owner's completions ran";
    EXPECT_EQ(ranOffMain.load(), 0);
    EXPECT_EQ(queue->dropped(), 2u * kPerThread);
    EXPECT_EQ(queue->pending(), 0u);
}

TEST_F(FramePhasesTest, ACompletionPostedDuringTheDrainWaitsAFrameAndAClosedQueueRefuses) {
    GameObject* go = GameObject::Create("owner");
    auto queue = world.completions();
    int runs = 0;
    // The inner post arrives while the queue is being drained. Were it taken in the same drain,
    // `runs` would be 2 after the first Step().
    queue->Post(Ref<Object>(go), [&] {
        ++runs;
        queue->Post(Ref<Object>(go), [&] { ++runs; });
    });
    Step();
    EXPECT_EQ(runs, 1);
    Step();
    EXPECT_EQ(runs, 2);

    // Keeps the queue object alive past its world. What was posted inside never runs, so `runs`
    // stays 2 to the end.
    std::shared_ptr<CompletionQueue> outlives;
    {
        World inner;
        outlives = inner.completions();
        outlives->Post(Ref<Object>(GameObject::Create("x")), [&] { ++runs; });
    }
    // This owner is still alive, so the refusal can only come from the queue being closed.
    EXPECT_FALSE(outlives->Post(Ref<Object>(go), [&] { ++runs; })) << "the world is gone";
    EXPECT_EQ(outlives->Drain(), 0u);
    EXPECT_EQ(runs, 2);
}

}  // namespace
