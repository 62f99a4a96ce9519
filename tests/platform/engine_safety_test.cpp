// Faults the engine once had, each reproduced as it was found.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/stepper.h"

using namespace platform;

namespace {

// A component whose callbacks do whatever a case asks of them.
class Actor : public Component {
  public:
    // Each runs once per assignment: it is moved out of the member before the call, so a callback
    // may destroy this Actor without destroying the function being executed, and a nested callback
    // does not run it again.
    std::function<void(Actor&)> onEnable, onDisable, onDestroy;
    int enables = 0;
    void OnEnable() override {
        ++enables;
        if (onEnable) std::exchange(onEnable, {})(*this);
    }
    void OnDisable() override {
        if (onDisable) std::exchange(onDisable, {})(*this);
    }
    void OnDestroy() override {
        if (onDestroy) std::exchange(onDestroy, {})(*this);
    }
};

class Other : public Component {};

// A parent with three children, each with an Actor; the middle child acts during the walk.
struct Family {
    // Initialised in declaration order: the kids need the parent and the actors need the kids. A
    // World must already be current, and as the objects start active, each Actor has been enabled
    // once by the end.
    GameObject* parent = GameObject::Create("parent");
    GameObject* kids[3] = {GameObject::Create("a", parent), GameObject::Create("b", parent),
                           GameObject::Create("c", parent)};
    Actor* actors[3] = {kids[0]->AddComponent<Actor>(), kids[1]->AddComponent<Actor>(),
                        kids[2]->AddComponent<Actor>()};
};

struct WalkCase {
    const char* what;
    // Arms the middle child; returns what the walk then does.
    std::function<std::function<void()>(Family&)> arm;
    // Checked after the walk and a frame.
    std::function<void(Family&, const Ref<GameObject>& parent, const Ref<GameObject> (&kids)[3])> check;
};

class EngineWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(EngineWalkTest, CallbacksMayDestroyAndMoveWhatTheEngineIsWalking) {
    World world;
    Family f;
    // Arming and walking are separate so that the references can be taken in between: after the
    // walk the raw pointers in f may dangle, which is too late to build a Ref from them.
    auto walk = GetParam().arm(f);
    const Ref<GameObject> parent(f.parent);
    const Ref<GameObject> kids[3] = {Ref<GameObject>(f.kids[0]), Ref<GameObject>(f.kids[1]),
                                     Ref<GameObject>(f.kids[2])};
    walk();  // AddressSanitizer reports any use of freed memory here
    world.Step(1.0 / 60);
    // The raw pointers in f are usable here for surviving objects alone; the references tell which
    // those are.
    GetParam().check(f, parent, kids);
}

// Built during static initialisation, with no World around, so the lambdas touch engine objects
// only once a test hands them a Family.
const WalkCase kWalkCases[] = {
    {"an OnEnable destroys the parent being activated",
     [](Family& f) {
         f.parent->SetActive(false);
         // The parent is destroyed while its own SetActive(true) is still on the call stack and c
         // has yet to be reached.
         f.actors[1]->onEnable = [p = f.parent](Actor&) { DestroyImmediate(p); };
         return std::function<void()>([p = f.parent] { p->SetActive(true); });
     },
     [](Family&, const Ref<GameObject>& parent, const Ref<GameObject> (&kids)[3]) {
         EXPECT_FALSE(parent);
         for (auto& k : kids) EXPECT_FALSE(k);
     }},
    {"an OnEnable destroys a sibling still to be activated",
     [](Family& f) {
         f.parent->SetActive(false);
         f.actors[1]->onEnable = [c = f.kids[2]](Actor&) { DestroyImmediate(c); };
         return std::function<void()>([p = f.parent] { p->SetActive(true); });
     },
     [](Family& f, const Ref<GameObject>& parent, const Ref<GameObject> (&kids)[3]) {
         EXPECT_TRUE(parent);
         EXPECT_FALSE(kids[2]);
         EXPECT_EQ(f.parent->transform().childCount(), 2);
     }},
    {"an OnEnable moves a sibling away: the rest are still activated",
     [](Family& f) {
         f.parent->SetActive(false);
         // Taking a out shifts the child list: b moves from index 1 to 0 and c from 2 to 1, so a
         // walk that simply went on to index 2 would miss c.
         f.actors[1]->onEnable = [a = f.kids[0]](Actor&) { a->transform().SetParent(nullptr); };
         return std::function<void()>([p = f.parent] { p->SetActive(true); });
     },
     [](Family& f, const Ref<GameObject>&, const Ref<GameObject> (&)[3]) {
         // One enable came from AddComponent on an active object and one from the walk; a must
         // have had its second without getting another from the move.
         for (Actor* a : f.actors) EXPECT_EQ(a->enables, 2) << a->name();
         EXPECT_TRUE(f.kids[2]->activeInHierarchy());
     }},
    {"an OnDisable destroys the parent being switched off",
     [](Family& f) {
         f.actors[1]->onDisable = [p = f.parent](Actor&) { DestroyImmediate(p); };
         return std::function<void()>([p = f.parent] { p->SetActive(false); });
     },
     [](Family&, const Ref<GameObject>& parent, const Ref<GameObject> (&kids)[3]) {
         EXPECT_FALSE(parent);
         for (auto& k : kids) EXPECT_FALSE(k);
     }},
    {"an OnDestroy destroys a sibling and a component of another",
     [](Family& f) {
         Other* other = f.kids[0]->AddComponent<Other>();
         // Runs inside the destruction of b and reaches two others: the whole of c, and one
         // component of a, which itself survives. That leaves a as the single child.
         f.actors[1]->onDestroy = [c = f.kids[2], other](Actor&) {
             DestroyImmediate(c);
             DestroyImmediate(other);
         };
         return std::function<void()>([b = f.kids[1]] { DestroyImmediate(b); });
     },
     [](Family& f, const Ref<GameObject>& parent, const Ref<GameObject> (&kids)[3]) {
         EXPECT_TRUE(parent);
         EXPECT_TRUE(kids[0]);
         EXPECT_FALSE(kids[1]);
         EXPECT_FALSE(kids[2]);
         EXPECT_EQ(f.kids[0]->GetComponent<Other>(), nullptr);
         EXPECT_EQ(f.parent->transform().childCount(), 1);
     }},
    {"an OnEnable removes a component not yet woken on its own object",
     [](Family& f) {
         // Off before the second Actor is added, so that one is still unwoken when the first
         // Actor's OnEnable removes it during reactivation.
         f.kids[1]->SetActive(false);
         Actor* later = f.kids[1]->AddComponent<Actor>();
         f.actors[1]->onEnable = [later](Actor&) { DestroyImmediate(later); };
         return std::function<void()>([b = f.kids[1]] { b->SetActive(true); });
     },
     [](Family& f, const Ref<GameObject>&, const Ref<GameObject> (&kids)[3]) {
         EXPECT_TRUE(kids[1]);
         EXPECT_EQ(f.kids[1]->GetComponents<Actor>().size(), 1u);
     }},
};

INSTANTIATE_TEST_SUITE_P(Walks, EngineWalkTest, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& p) {
                             std::string n;
                             // A gtest name may hold letters, digits and underscores and must be
                             // unique in the suite, so two descriptions must not become equal
                             // after the replacement. The cast keeps a negative char from reaching
                             // isalnum, where it is undefined.
                             for (const char* c = p.param.what; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST(EngineSafetyTest, ScenesRegisteredAfterALoadStartedDoNotBreakIt) {
    World world;
    SceneManager& scenes = world.sceneManager();
    scenes.loadFrames = 2;
    scenes.Register(0, "Loading", [] {});
    scenes.Register(1, "Main", [] { GameObject::Create("main-root"); });
    ASSERT_TRUE(scenes.Boot(0));
    auto op = scenes.LoadSceneAsync(1);
    // Two requests for the same scene have now been made, and both must survive the table growing
    // below; op stands for the first of them.
    ASSERT_TRUE(scenes.LoadScene(1));
    // Enough new scenes to move the table of definitions in memory.
    for (int i = 2; i < 66; ++i) scenes.Register(i, "Extra" + std::to_string(i), [] {});
    test_support::Stepper(world, test_support::kDisplayFrame).Step(4);
    EXPECT_EQ(scenes.GetActiveScene().name(), "Main");
    EXPECT_NE(GameObject::Find("main-root"), nullptr);
    EXPECT_TRUE(op->isDone);
}

TEST(EngineSafetyTest, RefsConvertUpwardsOnlyAndDownwardsByACheckedCast) {
    static_assert(std::is_convertible_v<Ref<Actor>, Ref<Component>>);
    static_assert(std::is_convertible_v<Ref<Actor>, Ref<Object>>);
    static_assert(!std::is_convertible_v<Ref<Component>, Ref<Actor>>);
    // The convertible checks cover implicit conversion; this also rules out an explicit one,
    // leaving RefCast as the way down.
    static_assert(!std::is_constructible_v<Ref<Actor>, Ref<Component>>);
    static_assert(!std::is_constructible_v<Ref<Other>, Ref<Actor>>);
    World world;
    GameObject* go = GameObject::Create("go");
    Ref<Component> actor(go->AddComponent<Actor>());
    EXPECT_EQ(RefCast<Actor>(actor).Get(), actor.Get());
    EXPECT_FALSE(RefCast<Other>(actor)) << "the wrong type reads as empty";
    EXPECT_FALSE(RefCast<GameObject>(Ref<Object>(actor)));
    EXPECT_EQ(RefCast<GameObject>(Ref<Object>(go)).Get(), go);
    DestroyImmediate(actor.Get());
    EXPECT_FALSE(RefCast<Actor>(actor));
}

class FixedCounter : public Component {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST(EngineSafetyTest, ObjectsWithoutAWorldAreAClearErrorNotAHiddenFallback) {
    // A World left alive by another test would let the calls below succeed, so the test stops here
    // rather than report misleading failures.
    ASSERT_FALSE(World::HasCurrent());
    EXPECT_THROW(GameObject::Create("early"), std::logic_error);
    EXPECT_THROW(Time::time(), std::logic_error);
    {
        World world;
        EXPECT_NE(GameObject::Create("fine"), nullptr);
    }
    EXPECT_FALSE(World::HasCurrent());
}

TEST(EngineSafetyTest, AStalledFrameRunsAtMostTheCapOfFixedStepsAndCountsTheRest) {
    World world;
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    // Fixed steps run in this frame are dropped from the count by the reset, but its time stays,
    // hence the extra kFixedStep in the time check.
    world.Step(World::kFixedStep);  // Start
    counter->steps = 0;
    // At fifty steps a second, 10 s call for 500; the cap cuts that short, and the time of the
    // steps not run goes to droppedFixedTime.
    world.Step(10.0);
    EXPECT_EQ(counter->steps, World::kDefaultMaxFixedSteps);
    EXPECT_NEAR(world.droppedFixedTime(), 10.0 - World::kDefaultMaxFixedSteps * World::kFixedStep, 1e-6);
    EXPECT_NEAR(world.time(), 10.0 + World::kFixedStep, 1e-9) << "game time itself is not dropped";

    counter->steps = 0;
    const double dropped = world.droppedFixedTime();
    test_support::Stepper(world, test_support::kDisplayFrame).Step(60);
    // An exact 50 also shows that the backlog from the stall is not replayed in later frames.
    EXPECT_EQ(counter->steps, 50) << "normal frames afterwards keep fifty steps a second";
    EXPECT_EQ(world.droppedFixedTime(), dropped);
}

}  // namespace
