/*
 * Checks trigger contacts, ray casts and overlap queries by building small scenes, stepping them
 * and comparing what was reported. Components on the objects write a line for each trigger
 * callback into a shared log, and a test takes those lines and compares them, in most cases
 * including their order. Shapes, body set-ups and ways of leaving a contact run as parameter
 * tables over one test body. Scene changes are picked up by the next step, while queries read the
 * scene directly and need none. The log has to outlive the world whose components write to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/stepper.h"

using namespace platform;
using platform_test::CaseName;

namespace {

using Lines = std::vector<std::string>;

// Writes "object:enter:other" and the like for every trigger callback it gets.
class ContactLog : public Component {
  public:
    // With no log set the component writes nothing, but react still runs.
    Lines* log = nullptr;
    std::function<void(const char* what, Collider& other)> react;
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

  private:
    // The line is written before react runs, so both names are read while the objects still exist,
    // and a callback that destroys something is still on record itself.
    void Note(const char* what, Collider& other) {
        if (log) log->push_back(name() + ":" + what + ":" + other.name());
        if (react) react(what, other);
    }
};

// Sets up a world with a log and a stepper, plus helpers that place named objects. The helpers put
// the log component on before the collider and set the shape before the first step sees it.
class PhysicsFixture : public ::testing::Test {
  protected:
    GameObject* Object(const std::string& name, Vec3 position, bool logged = true) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        if (logged) go->AddComponent<ContactLog>()->log = &log;
        return go;
    }
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, bool trigger, bool logged = true) {
        auto* box = Object(name, position, logged)->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    // The position is where the capsule stands: its centre is 0.75 up and its height 1.5, so it
    // spans y from 0 to 1.5 above that point.
    CapsuleCollider* Capsule(const std::string& name, Vec3 position, bool trigger = false) {
        auto* cap = Object(name, position)->AddComponent<CapsuleCollider>();
        cap->radius = 0.25f;
        cap->height = 1.5f;
        cap->center = {0, 0.75f, 0};
        cap->isTrigger = trigger;
        return cap;
    }
    // One frame of exactly one physics step.
    void Step() { frames.Step(); }
    // Handing out the lines also empties the log, so each check sees just what happened since the
    // previous call.
    Lines Take() { return std::exchange(log, {}); }

    // Its own world, not WorldTest's: the log is declared first so it outlives the world and
    // everything that writes to it.
    Lines log;
    World world;
    // It refers to world, so it must be declared after it.
    const test_support::Stepper frames{world};
};

// ---------------------------------------------------------------- triggers

using TriggerTest = PhysicsFixture;

// A capsule walks through a thin gate, and the lines of the whole passage are compared in order,
// including those of a second listener on the gate.
TEST_F(TriggerTest, MovingMemberEntersStaysAndExitsOnBothObjects) {
    Box("gate", {0, 1.25f, 10}, {10, 2.5f, 0.5f}, true);
    // A second component on the gate object hears the same calls.
    GameObject::Find("gate")->AddComponent<ContactLog>()->log = &log;
    CapsuleCollider* member = Capsule("member", {0, 0, 8});

    Lines seen;
    // The step comes before the move, so step n sees z = 8 + 0.2n. Step 8 at 9.6 enters, 9.8 to
    // 10.4 are four stays, and 10.6 exits. The positions keep 0.1 away from the limits of 9.5 and
    // 10.5, so rounding does not change the result.
    for (int i = 0; i < 30; ++i) {
        Step();
        member->transform().Translate({0, 0, 0.2f});
        for (auto& l : Take()) seen.push_back(l);
    }
    // Overlap while |z - 10| <= 0.25 + 0.25: z = 9.6, 9.8, 10.0, 10.2, 10.4 (first step at z = 8).
    Lines expected;
    // "gate:" stands twice because the gate has two logs, and it comes before the member because
    // its collider was registered first.
    auto all = [&](const std::string& what) {
        for (auto* who : {"gate:", "gate:"}) expected.push_back(who + what + ":member");
        expected.push_back("member:" + what + ":gate");
    };
    all("enter");
    for (int i = 0; i < 4; ++i) all("stay");
    all("exit");
    EXPECT_EQ(seen, expected);
}

TEST_F(TriggerTest, MembersEnteringTogetherEachGetEnter) {
    Box("gate", {0, 1.25f, 0}, {10, 2.5f, 0.5f}, true);
    // The members stand at x = -2, 0 and 2, well within the gate's half width of 5, and at z = -3
    // in front of it.
    for (int i = 0; i < 3; ++i) Capsule("m" + std::to_string(i), {-2.f + 2.f * static_cast<float>(i), 0, -3});
    Step();
    EXPECT_TRUE(Take().empty());
    for (auto* name : {"m0", "m1", "m2"}) GameObject::Find(name)->transform().Translate({0, 0, 3});
    Step();
    // A multiset leaves the order open but still notices a callback that is sent twice.
    std::multiset<std::string> got;
    for (auto& l : Take()) got.insert(l);
    EXPECT_EQ(got, (std::multiset<std::string>{"gate:enter:m0", "gate:enter:m1", "gate:enter:m2",
                                               "m0:enter:gate", "m1:enter:gate", "m2:enter:gate"}));
}

// At most one of sameObject, sameBody and separateBodies is set in a case. With none set, a and b
// are separate objects without a rigid body.
struct PairCase {
    const char* what;
    bool triggerA, triggerB;
    bool sameObject, sameBody, separateBodies;
    bool contact;
};

class TriggerPairTest : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

// The shapes overlap in each case, so a missing contact can come only from the trigger flags or
// from both colliders belonging to one object or body.
TEST_P(TriggerPairTest, ContactNeedsATriggerAndTwoBodies) {
    const PairCase& c = GetParam();
    BoxCollider* a = Box("a", {}, {1, 1, 1}, c.triggerA);
    // The sphere's centre at x = 0.5 lies on the face of the unit box, so the two overlap whatever
    // the sphere's radius is.
    GameObject* bObject = c.sameObject ? &a->gameObject() : Object("b", {0.5f, 0, 0});
    if (c.sameBody || c.separateBodies) {
        // b becomes a child of a; a body on a makes them one, a body on each keeps them two.
        bObject->transform().SetParent(&a->transform());
        // This body covers the child too, which rules out a contact. A second body on b takes b
        // out of it again.
        a->gameObject().AddComponent<Rigidbody>();
        if (c.separateBodies) bObject->AddComponent<Rigidbody>();
    }
    auto* b = bObject->AddComponent<SphereCollider>();
    b->isTrigger = c.triggerB;
    Step();
    EXPECT_EQ(world.physics().contactCount(), c.contact ? 1u : 0u) << c.what;
    // The callbacks must agree with the contact count: a counted pair is heard, and a rejected one
    // leaves the log empty.
    EXPECT_EQ(Take().empty(), !c.contact) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, TriggerPairTest,
    ::testing::Values(PairCase{"trigger and solid", true, false, false, false, false, true},
                      PairCase{"solid and trigger", false, true, false, false, false, true},
                      PairCase{"two triggers", true, true, false, false, false, true},
                      PairCase{"two solids", false, false, false, false, false, false},
                      PairCase{"same object", true, true, true, false, false, false},
                      PairCase{"one body", true, false, false, true, false, false},
                      PairCase{"two bodies", true, false, false, false, true, true}),
    CaseName<PairCase>);

// leave runs between two steps, on a member that is already in contact with the gate.
struct LeaveCase {
    const char* what;
    std::function<void(World&, Collider&)> leave;
    bool atEndOfFrame = false;  // Destroy: the collider lives through the next step
};

class TriggerLeaveTest : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

// After an enter and a stay the member is taken away in a different manner per case. The gate must
// hear one exit, and the member none, since it is off or gone.
TEST_P(TriggerLeaveTest, SurvivorHearsExitOnceAndLeaverHearsNothing) {
    Box("gate", {}, {4, 4, 4}, true);
    CapsuleCollider* member = Capsule("member", {});
    Step();
    Step();
    EXPECT_EQ(Take(),
              (Lines{"gate:enter:member", "member:enter:gate", "gate:stay:member", "member:stay:gate"}));
    GetParam().leave(world, *member);
    // Two steps are taken so that a late exit is still caught and a repeated one would show up.
    Step();
    Step();
    Lines expected{"gate:exit:member"};
    // A deferred Destroy leaves the collider in place for one more physics step, so one more pair
    // of stays comes before the exit.
    if (GetParam().atEndOfFrame) expected.insert(expected.begin(), {"gate:stay:member", "member:stay:gate"});
    EXPECT_EQ(Take(), expected) << GetParam().what;
    EXPECT_EQ(world.physics().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, TriggerLeaveTest,
    ::testing::Values(
        LeaveCase{"ColliderOff", [](World&, Collider& c) { c.SetEnabled(false); }},
        LeaveCase{"ObjectOff", [](World&, Collider& c) { c.gameObject().SetActive(false); }},
        LeaveCase{"ObjectDestroyed", [](World& w, Collider& c) { w.Destroy(&c.gameObject()); }, true},
        LeaveCase{"ObjectDestroyedNow", [](World& w, Collider& c) { w.DestroyImmediate(&c.gameObject()); }},
        LeaveCase{"ColliderDestroyed", [](World& w, Collider& c) { w.Destroy(&c); }, true},
        LeaveCase{"ParentOff",
                  [](World&, Collider& c) {
                      GameObject* parent = GameObject::Create("parent");
                      // The member itself stays switched on and becomes inactive only through its
                      // parent, which must end the contact just the same.
                      c.transform().SetParent(&parent->transform());
                      parent->SetActive(false);
                  }}),
    CaseName<LeaveCase>);

TEST_F(TriggerTest, TearingDownTheWorldRaisesNoExits) {
    // Declared outside the block so that it is still there while inner is torn down and its
    // components could write to it.
    Lines heard;
    {
        World inner;
        GameObject* gate = GameObject::Create("gate");
        gate->AddComponent<ContactLog>()->log = &heard;
        gate->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* member = GameObject::Create("member");
        member->AddComponent<ContactLog>()->log = &heard;
        member->AddComponent<SphereCollider>();
        // The step makes the contact exist. Without it the teardown would have no pair to end and
        // the check would prove nothing.
        inner.Step(0.02);
        // Drops the enters, so a line found later can come only from the teardown.
        heard.clear();
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(TriggerTest, SwitchedBackOnAfterLeavingEntersAgain) {
    Box("gate", {}, {4, 4, 4}, true);
    CapsuleCollider* member = Capsule("member", {});
    Step();
    // Off and on again happens between two steps, and the shapes overlap the whole time. The old
    // contact must still end and a new one begin, where looking at overlap alone would give a
    // stay.
    member->SetEnabled(false);
    member->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"gate:enter:member", "member:enter:gate", "gate:exit:member",
                             "gate:enter:member", "member:enter:gate"}));
}

// Objects are destroyed at once while the step is still handing out calls for pairs it has already
// found. Calls that involve a destroyed object must be dropped and the others delivered.
TEST_F(TriggerTest, DestroyingInsideCallbacksIsSafe) {
    BoxCollider* gate = Box("gate", {}, {10, 4, 4}, true);
    std::vector<CapsuleCollider*> members;
    for (int i = 0; i < 4; ++i)
        members.push_back(Capsule("m" + std::to_string(i), {-3.f + 2.f * static_cast<float>(i), 0, 0}));
    // The first enter the gate hears kills m1 and m2 at once; they never get to enter.
    bool killed = false;
    gate->GetComponent<ContactLog>()->react = [&](const char* what, Collider&) {
        // The flag makes this run for the first enter only, since the names it looks up are gone
        // afterwards.
        if (killed || std::string(what) != "enter") return;
        killed = true;
        for (const char* victim : {"m1", "m2"}) world.DestroyImmediate(GameObject::Find(victim));
    };
    Step();
    Lines got = Take();
    // All four members overlapped the gate when the step began. The call to m0 that belongs to the
    // killing one still arrives, and m3 is not disturbed by the two that vanished before it.
    EXPECT_EQ(got, (Lines{"gate:enter:m0", "m0:enter:gate", "gate:enter:m3", "m3:enter:gate"}));

    // A member that destroys the gate outright from its own stay ends every pair; the exits have
    // no gate left to name, so none is sent.
    members[3]->GetComponent<ContactLog>()->react = [&](const char* what, Collider&) {
        // The gate's stay for m3 comes before m3's own, so this is the last call of the step and
        // all four stays are already written.
        if (std::string(what) == "stay") world.DestroyImmediate(GameObject::Find("gate"));
    };
    Step();
    EXPECT_EQ(Take(), (Lines{"gate:stay:m0", "m0:stay:gate", "gate:stay:m3", "m3:stay:gate"}));
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world.physics().contactCount(), 0u);
}

// The callback moves the other object away in the middle of a step. The pair found by that step
// still gets both enters, and the new position counts from the next one.
TEST_F(TriggerTest, CallbackMovingTheOtherOutEndsTheContactNextStep) {
    BoxCollider* gate = Box("gate", {}, {2, 2, 2}, true);
    // Standing at y = -0.75 puts the middle of the capsule at the gate's centre.
    Capsule("member", {0, -0.75f, 0});
    gate->GetComponent<ContactLog>()->react = [](const char* what, Collider& other) {
        if (std::string(what) == "enter") other.transform().Translate({0, 0, 50});
    };
    Step();
    Step();
    // Both sides hear the exit here, because the member merely moved away and is still active.
    EXPECT_EQ(Take(),
              (Lines{"gate:enter:member", "member:enter:gate", "gate:exit:member", "member:exit:gate"}));
}

// Positions with NaN or infinity must produce no contact and no query hit, and must not disturb
// the colliders around them.
TEST_F(TriggerTest, BrokenTransformTakesPartInNothing) {
    Box("gate", {}, {4, 4, 4}, true);
    CapsuleCollider* member = Capsule("member", {});
    Capsule("lost", {std::nanf(""), 0, 0});
    Capsule("far away", {0, INFINITY, 0});
    // The contact has to survive the change of broadphase: the second step reports stays, not
    // another enter.
    for (Broadphase mode : {Broadphase::SortAndSweep, Broadphase::AllPairs}) {
        world.physics().SetBroadphase(mode);
        Step();
    }
    EXPECT_EQ(Take(),
              (Lines{"gate:enter:member", "member:enter:gate", "gate:stay:member", "member:stay:gate"}));
    // The ray runs at the capsule's mid height. It meets the gate at z = -2 and the member at z =
    // -0.25, which gives the order checked below.
    auto hits = Physics::RaycastAll({0, 0.75f, -10}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->name(), "gate");
    EXPECT_EQ(hits[1].gameObject(), &member->gameObject());
    // Even a sphere of a million units finds just the gate and the member; the two broken capsules
    // stay out.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1e6f).size(), 2u);
}

// Both broadphases must find exactly the same contacts in a busy, moving scene.
TEST_F(TriggerTest, SortAndSweepFindsTheSameContactsAsAllPairs) {
    // Each run builds the scene in a world of its own from the same seed, so the broadphase is the
    // one thing that differs. A random draw that depended on the mode would make the two scenes
    // drift apart.
    auto run = [](Broadphase mode) {
        // Declared before the world, so it is still there when the world and its logging
        // components are destroyed.
        Lines events;
        World w;
        w.physics().SetBroadphase(mode);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-6, 6), size(0.2f, 3), angle(0, 360);
        std::vector<GameObject*> all;
        for (int i = 0; i < 120; ++i) {
            GameObject* go = GameObject::Create("o" + std::to_string(i));
            go->transform().SetPosition({pos(rng), pos(rng) * 0.3f, pos(rng)});
            go->transform().SetRotation(Quat::Euler(angle(rng), angle(rng), angle(rng)));
            go->AddComponent<ContactLog>()->log = &events;
            Collider* c = nullptr;
            switch (i % 3) {
                case 0: {
                    auto* b = go->AddComponent<BoxCollider>();
                    b->size = {size(rng), size(rng), size(rng)};
                    c = b;
                    break;
                }
                case 1: {
                    auto* k = go->AddComponent<CapsuleCollider>();
                    // Radii go up to 0.9 and heights down to 0.4, so capsules shorter than their
                    // own diameter occur as well.
                    k->radius = size(rng) * 0.3f;
                    k->height = size(rng) * 2;
                    // The odd capsules lie along x and the even ones along z.
                    k->direction = i % 2 ? 0 : 2;
                    c = k;
                    break;
                }
                default: {
                    auto* s = go->AddComponent<SphereCollider>();
                    s->radius = size(rng) * 0.5f;
                    c = s;
                }
            }
            // This makes 30 of the 120 colliders triggers. The shape follows i % 3, so each of the
            // three shapes gets ten of them.
            c->isTrigger = i % 4 == 0;
            all.push_back(go);
        }
        std::uniform_real_distribution<float> step(-0.4f, 0.4f);
        for (int s = 0; s < 25; ++s) {
            w.Step(0.02);
            // The objects move after the step, by up to 0.4 per axis, so contacts begin, last and
            // end over the 25 steps.
            for (GameObject* go : all) go->transform().Translate({step(rng), step(rng), step(rng)});
        }
        return events;
    };
    Lines sweep = run(Broadphase::SortAndSweep);
    Lines pairs = run(Broadphase::AllPairs);
    // Two empty logs would be equal as well, so the scene must first prove that it makes contacts.
    EXPECT_GT(sweep.size(), 100u) << "the scene should be busy enough to mean something";
    // The logs are compared line by line, so both broadphases must also deliver the callbacks in
    // the same order.
    EXPECT_EQ(sweep, pairs);
}

// Position, rotation and scale go to the object, and make then adds the collider, so shapes are
// tested through their transform.
struct ShapeCase {
    const char* what;
    std::function<Collider*(GameObject&)> make;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    bool touchesUnitBoxAtOrigin;
};

class TriggerShapeTest : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

// A unit trigger box at the origin against shapes placed just inside or just outside of it.
TEST_P(TriggerShapeTest, ContactFollowsTheExactShape) {
    const ShapeCase& c = GetParam();
    Box("unit", {}, {1, 1, 1}, true, false);
    GameObject* go = Object("probe", c.position, false);
    go->transform().SetEulerAngles(c.euler);
    go->transform().SetLocalScale(c.scale);
    c.make(*go);
    Step();
    EXPECT_EQ(world.physics().contactCount(), c.touchesUnitBoxAtOrigin ? 1u : 0u) << c.what;
}

// Scale enlarges a sphere by its largest axis. Scaled by (2, 1, 1) the radius is 1, so from x =
// 1.4 it reaches 0.4 and touches the face at 0.5. Off the corner, the centre is 0.35 away on each
// axis, about 0.61 in all, which is more than 0.5.
Collider* MakeSphere(GameObject& go) {
    auto* s = go.AddComponent<SphereCollider>();
    s->radius = 0.5f;
    return s;
}
// The height includes the round ends: the inner segment runs from -0.75 to 0.75 along z and the
// tips lie at -1 and 1. At z = 1.45 the near tip is at 0.45, inside the box. At (0.7, 0.7) the
// edge is about 0.28 away, more than the radius of 0.25.
Collider* MakeCapsuleZ(GameObject& go) {
    auto* k = go.AddComponent<CapsuleCollider>();
    k->radius = 0.25f;
    k->height = 2;
    k->direction = 2;
    return k;
}
// The default size is used, a cube of side 1. Two of them side by side touch up to a distance of
// 1, so the one at 1.05 stays apart.
Collider* MakeBox(GameObject& go) {
    return go.AddComponent<BoxCollider>();
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, TriggerShapeTest,
    ::testing::Values(
        // Corner of the box at (0.5, 0.5, 0.5); the sphere's bounds overlap it but the ball does not.
        ShapeCase{"sphere off the corner", MakeSphere, {0.85f, 0.85f, 0.85f}, {}, {1, 1, 1}, false},
        ShapeCase{"sphere on the face", MakeSphere, {0.95f, 0, 0}, {}, {1, 1, 1}, true},
        ShapeCase{"scaled sphere reaches", MakeSphere, {1.4f, 0, 0}, {}, {2, 1, 1}, true},
        ShapeCase{"capsule past the edge", MakeCapsuleZ, {0.7f, 0.7f, 0}, {}, {1, 1, 1}, false},
        ShapeCase{"capsule end cap touches", MakeCapsuleZ, {0, 0, 1.45f}, {}, {1, 1, 1}, true},
        ShapeCase{"capsule crossing the box", MakeCapsuleZ, {0.6f, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        // Yawed +45 the capsule points at the box; yawed -45 it lies across the diagonal, 0.57 off.
        ShapeCase{"tilted capsule hits", MakeCapsuleZ, {0.9f, 0, 0.9f}, {0, 45, 0}, {1, 1, 1}, true},
        ShapeCase{"tilted capsule misses", MakeCapsuleZ, {0.9f, 0, 0.9f}, {0, -45, 0}, {1, 1, 1}, false},
        ShapeCase{"box apart", MakeBox, {1.05f, 0, 0}, {}, {1, 1, 1}, false},
        // Turned 45 degrees, the box reaches 0.707 from its centre along x.
        ShapeCase{"turned box reaches", MakeBox, {1.15f, 0, 0}, {0, 45, 0}, {1, 1, 1}, true},
        ShapeCase{"turned box short", MakeBox, {1.25f, 0, 0}, {0, 45, 0}, {1, 1, 1}, false},
        // Rolled 45 degrees its bounds overlap the unit box, but its own diagonal face separates them.
        ShapeCase{"turned box off the corner", MakeBox, {0.95f, 0.95f, 0}, {0, 0, 45}, {1, 1, 1}, false}),
    CaseName<ShapeCase>);

// A collider remembers its body; moves in the hierarchy above it must reach that memory.
struct BodyMoveCase {
    const char* what;
    // `body` carries the Rigidbody and holds `holder`, which holds the trigger; `member` is a
    // second child of `body`. They start as one body, so without contact.
    std::function<void(GameObject& body, GameObject& holder, GameObject& member)> move;
    // Whether the next step must find a contact once move has run.
    bool contact;
};

class TriggerBodyMoveTest : public PhysicsFixture, public ::testing::WithParamInterface<BodyMoveCase> {};

// All objects sit at the origin, so the spheres overlap throughout, and which body each collider
// belongs to decides alone. The first step makes the colliders settle on their body before the
// hierarchy changes.
TEST_P(TriggerBodyMoveTest, ContactFollowsWhereTheBodiesAreNow) {
    const BodyMoveCase& c = GetParam();
    GameObject* body = Object("body", {}, false);
    body->AddComponent<Rigidbody>();
    GameObject* holder = Object("holder", {}, false);
    holder->transform().SetParent(&body->transform());
    GameObject* trigger = Object("trigger", {}, false);
    trigger->transform().SetParent(&holder->transform());
    trigger->AddComponent<SphereCollider>()->isTrigger = true;
    GameObject* member = Object("member", {}, false);
    member->transform().SetParent(&body->transform());
    member->AddComponent<SphereCollider>();
    Step();
    // Checked before the move: a contact already present here would make the later count
    // meaningless.
    ASSERT_EQ(world.physics().contactCount(), 0u);
    c.move(*body, *holder, *member);
    Step();
    EXPECT_EQ(world.physics().contactCount(), c.contact ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, TriggerBodyMoveTest,
    ::testing::Values(
        BodyMoveCase{"HolderLeavesTheBody",
                     [](GameObject&, GameObject& holder, GameObject&) { holder.transform().SetParent(nullptr); },
                     true},
        BodyMoveCase{"MemberLeavesTheBody",
                     [](GameObject&, GameObject&, GameObject& member) { member.transform().SetParent(nullptr); },
                     true},
        // The holder moves between two places without a body of their own: below the same body.
        BodyMoveCase{"HolderMovesWithinTheBody",
                     [](GameObject&, GameObject& holder, GameObject& member) {
                         // The nearest body above the trigger is still the same one, now reached
                         // through the member, so the pair stays rejected.
                         holder.transform().SetParent(&member.transform());
                     },
                     false},
        BodyMoveCase{"HolderTakesItsOwnBody",
                     [](GameObject&, GameObject& holder, GameObject&) {
                         GameObject* other = GameObject::Create("other");
                         other->AddComponent<Rigidbody>();
                         // The trigger now belongs to the body of "other" while the member keeps
                         // the first, which makes two bodies.
                         holder.transform().SetParent(&other->transform());
                     },
                     true},
        // Out from under the body and back under it through an empty parent.
        BodyMoveCase{"HolderComesBackThroughAnotherParent",
                     [](GameObject& body, GameObject& holder, GameObject&) {
                         GameObject* bare = GameObject::Create("bare");
                         holder.transform().SetParent(&bare->transform());
                         // This second move changes the parent of bare, not of holder. The news
                         // must travel down through bare and holder to the trigger's collider, or
                         // it would go on counting as having no body.
                         bare->transform().SetParent(&body.transform());
                     },
                     false},
        // The body itself stops counting: its colliders are two again.
        BodyMoveCase{"BodySwitchedOff",
                     [](GameObject& body, GameObject&, GameObject&) {
                         // With the body off, neither sphere has one. They sit on separate
                         // objects, so they count as two and touch.
                         body.GetComponent<Rigidbody>()->SetEnabled(false);
                     },
                     true},
        BodyMoveCase{"BodyDestroyed",
                     [](GameObject& body, GameObject&, GameObject&) {
                         // Destroyed at once, because a deferred Destroy would leave the body in
                         // place during the step that is checked.
                         World::Current().DestroyImmediate(body.GetComponent<Rigidbody>());
                     },
                     true},
        BodyMoveCase{"BodySwitchedOffAndOnAgain",
                     [](GameObject& body, GameObject&, GameObject&) {
                         body.GetComponent<Rigidbody>()->SetEnabled(false);
                         // Switching the body on again must gather both colliders under it before
                         // the next step, as if nothing had happened.
                         body.GetComponent<Rigidbody>()->SetEnabled(true);
                     },
                     false},
        // A nearer body below the first: the holder's colliders follow it, the member stays.
        BodyMoveCase{"HolderGainsItsOwnBody",
                     [](GameObject&, GameObject& holder, GameObject&) { holder.AddComponent<Rigidbody>(); },
                     true}),
    CaseName<BodyMoveCase>);

// ---------------------------------------------------------------- what delivery remembers

// "label:what" for each trigger call; `react` runs once, inside the first stay it hears.
class Labelled : public Component {
  public:
    Lines* log = nullptr;
    std::string label;
    std::function<void(Labelled&)> react;
    void OnTriggerEnter(Collider&) override { Note("enter"); }
    void OnTriggerStay(Collider&) override {
        Note("stay");
        // react is emptied before it is called, so it runs once. The local copy keeps the function
        // alive while it runs, even if it destroys this component, whose own member would be gone
        // by then.
        if (auto once = std::exchange(react, nullptr)) once(*this);
    }
    void OnTriggerExit(Collider&) override { Note("exit"); }

  private:
    // log is used without a check, so it must be set before the first callback. AddLabelled does
    // that directly after adding the component.
    void Note(const char* what) { log->push_back(label + ":" + what); }
};

// Overrides one callback only: it still hears that one.
class ExitOnly : public Component {
  public:
    Lines* log = nullptr;
    void OnTriggerExit(Collider&) override { log->push_back("e:exit"); }
};

// nextStep holds the lines of the step in or right before which the change is made, and exits
// those of the step after the member has moved away.
struct ReceiverCase {
    const char* what;
    // Changes the gate's components, between steps or (inside) from its receiver's stay.
    std::function<void(World&, GameObject& gate, Lines& log, Labelled& a)> change;
    // True runs the change from the receiver's own stay, while the gate's components are being
    // called.
    bool inside;
    Lines nextStep, exits;
};

class TriggerReceiverTest : public PhysicsFixture, public ::testing::WithParamInterface<ReceiverCase> {};

// Also called from inside callbacks, so the component is complete when this returns and can be
// called as early as the same step.
Labelled* AddLabelled(GameObject& go, Lines& log, const char* label) {
    auto* l = go.AddComponent<Labelled>();
    l->log = &log;
    l->label = label;
    return l;
}

// Delivery remembers which components of an object hear triggers; a change to its components
// must reach the next call, in whatever way the list changed.
TEST_P(TriggerReceiverTest, ComponentsAddedOrRemovedDuringAContactHearTheNextCall) {
    const ReceiverCase& c = GetParam();
    GameObject& gate = Box("gate", {}, {4, 4, 4}, true, false)->gameObject();
    Labelled* a = AddLabelled(gate, log, "a");
    // The member carries no listener, so every line in the log comes from the gate's components.
    Object("member", {}, false)->AddComponent<SphereCollider>()->radius = 0.5f;
    Step();
    Step();
    // By now the list of listeners has been used for an enter and a stay, so a change that fails
    // to reach it would show in the next lines.
    EXPECT_EQ(Take(), (Lines{"a:enter", "a:stay"}));

    if (c.inside)
        a->react = [&](Labelled& self) { c.change(world, gate, log, self); };
    else
        c.change(world, gate, log, *a);
    Step();
    EXPECT_EQ(Take(), c.nextStep) << c.what;
    // Moving the member far away ends the contact while the gate stays as it is, so the exits show
    // who is listening at that moment.
    GameObject::Find("member")->transform().Translate({0, 0, 50});
    Step();
    EXPECT_EQ(Take(), c.exits) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, TriggerReceiverTest,
    ::testing::Values(
        ReceiverCase{"AddedBetweenSteps",
                     [](World&, GameObject& gate, Lines& log, Labelled&) { AddLabelled(gate, log, "b"); },
                     false,
                     {"a:stay", "b:stay"},
                     {"a:exit", "b:exit"}},
        // The list keeps its length: one goes, another comes.
        ReceiverCase{"OneGoneAnotherAdded",
                     [](World& w, GameObject& gate, Lines& log, Labelled& a) {
                         // The new component can be given the very block that a has just left.
                         // Neither the length of the list nor an address in it then shows that
                         // anything changed.
                         w.DestroyImmediate(&a);
                         AddLabelled(gate, log, "b");
                     },
                     false,
                     {"b:stay"},
                     {"b:exit"}},
        ReceiverCase{"ExitOnlyAdded",
                     [](World&, GameObject& gate, Lines& log, Labelled&) {
                         // It overrides no stay, so the next step looks unchanged and the newcomer
                         // shows up first in the exits.
                         gate.AddComponent<ExitOnly>()->log = &log;
                     },
                     false,
                     {"a:stay"},
                     {"a:exit", "e:exit"}},
        // Added while the gate's list is being called: it waits for the next call.
        ReceiverCase{"AddedInsideACallback",
                     [](World&, GameObject& gate, Lines& log, Labelled&) { AddLabelled(gate, log, "b"); },
                     true,
                     {"a:stay"},
                     {"a:exit", "b:exit"}},
        // Removed from its own callback: it leaves the list only when the delivery ends.
        ReceiverCase{"RemovedItselfInsideACallback",
                     [](World& w, GameObject& gate, Lines& log, Labelled& self) {
                         w.DestroyImmediate(&self);
                         // The component that is running no longer exists here, so this line works
                         // with the gate and the log passed in and does not touch self.
                         AddLabelled(gate, log, "b");
                     },
                     true,
                     {"a:stay"},
                     {"b:exit"}}),
    CaseName<ReceiverCase>);

// Hears enters and exits only: the stays of its contacts reach nobody.
class EnterExitOnly : public Component {
  public:
    // Lines carry the name of the object, so the log shows which gate was called.
    Lines* log = nullptr;
    void OnTriggerEnter(Collider&) override { log->push_back(gameObject().name() + ":enter"); }
    void OnTriggerExit(Collider&) override { log->push_back(gameObject().name() + ":exit"); }
};

// Stays nobody hears are passed over; a stay receiver that arrives must still hear the next
// stay, even when an earlier call of the same step added it.
struct QuietStayCase {
    const char* what;
    // True adds the receiver from the stay of another gate in the same step; false adds it between
    // steps.
    bool fromEarlierCallback;
    Lines lastStep;
};

class TriggerQuietStayTest : public PhysicsFixture, public ::testing::WithParamInterface<QuietStayCase> {};

// Two gates stand 20 apart, each around a member of its own. The second has nobody listening for
// stays until one arrives, and the step must then call it although earlier stays were passed over.
TEST_P(TriggerQuietStayTest, AStayReceiverAddedToAQuietContactHearsItsNextStay) {
    const QuietStayCase& c = GetParam();
    // Registered first, so its contact is called first in a step.
    GameObject& early = Box("early", {0, 0, 0}, {2, 2, 2}, true, false)->gameObject();
    Labelled* caller = AddLabelled(early, log, "early");
    Object("m0", {0, 0, 0}, false)->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject& quiet = Box("quiet", {20, 0, 0}, {2, 2, 2}, true, false)->gameObject();
    // Neither this component nor the member in the gate has a stay callback, which makes the
    // contact a quiet one.
    quiet.AddComponent<EnterExitOnly>()->log = &log;
    Object("m1", {20, 0, 0}, false)->AddComponent<SphereCollider>()->radius = 0.5f;
    Step();
    Step();
    // The second step adds just "early:stay": the other contact lasts as well, but without a line.
    EXPECT_EQ(Take(), (Lines{"early:enter", "quiet:enter", "early:stay"}));

    // The receiver is added while the step is handing out calls, before the quiet gate's turn. It
    // must be heard in that very step. A receiver added to the object being called waits for the
    // next call instead.
    if (c.fromEarlierCallback)
        caller->react = [&](Labelled&) { AddLabelled(quiet, log, "late"); };
    else
        AddLabelled(quiet, log, "late");
    Step();
    EXPECT_EQ(Take(), c.lastStep) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Trigger, TriggerQuietStayTest,
                         ::testing::Values(QuietStayCase{"AddedBetweenSteps", false, {"early:stay", "late:stay"}},
                                           QuietStayCase{"AddedByAnEarlierCallback", true,
                                                         {"early:stay", "late:stay"}}),
                         CaseName<QuietStayCase>);

// Contacts that end one by one in every way (switched off, destroyed, moved apart) leave the
// gate's remaining ones intact: switching the gate off then ends exactly those.
TEST_F(TriggerTest, ContactsEndingInAnyOrderLeaveTheOthersIntact) {
    BoxCollider* gate = Box("gate", {}, {20, 4, 4}, true);
    std::vector<SphereCollider*> m;
    for (int i = 0; i < 6; ++i) {
        // The members stand 2 apart from x = -5 to 5, all within the gate's half width of 10.
        GameObject* go = Object("m" + std::to_string(i), {-5.f + 2.f * static_cast<float>(i), 0, 0});
        m.push_back(go->AddComponent<SphereCollider>());
    }
    Step();
    EXPECT_EQ(world.physics().contactCount(), 6u);
    // Throws away the enters, which are not the point here.
    Take();
    m[1]->SetEnabled(false);
    world.DestroyImmediate(&m[4]->gameObject());
    m[2]->transform().Translate({0, 0, 50});
    Step();
    // m1 and m4 ended through a call and come first, in the order of those calls. m2 moved away,
    // which the step itself finds, and as it is still active it hears its exit as well.
    EXPECT_EQ(Take(), (Lines{"gate:exit:m1", "gate:exit:m4", "gate:exit:m2", "m2:exit:gate",
                             "gate:stay:m0", "m0:stay:gate", "gate:stay:m3", "m3:stay:gate", "gate:stay:m5",
                             "m5:stay:gate"}));
    // No step follows before the check: switching a collider off sends the exits to the other
    // sides right away when no delivery is running. The gate itself hears nothing.
    gate->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"m0:exit:gate", "m3:exit:gate", "m5:exit:gate"}));
    EXPECT_EQ(world.physics().contactCount(), 0u);
    // Back on, the gate registers after the members: they hear first now.
    gate->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"m0:enter:gate", "gate:enter:m0", "m3:enter:gate", "gate:enter:m3",
                             "m5:enter:gate", "gate:enter:m5"}));
}

// A member that switches its own collider off in its enter: the gate hears the exit once the
// step's other calls are done, and the member hears nothing more.
TEST_F(TriggerTest, ColliderSwitchedOffInItsOwnCallbackEndsItsContact) {
    Box("gate", {}, {10, 4, 4}, true);
    CapsuleCollider* first = Capsule("m0", {-2, 0, 0});
    Capsule("m1", {2, 0, 0});
    first->GetComponent<ContactLog>()->react = [first](const char* what, Collider&) {
        // Runs during the member's own enter, so the contact is ended in the middle of the
        // deliveries of that step.
        if (std::string(what) == "enter") first->SetEnabled(false);
    };
    Step();
    Step();
    // "gate:exit:m0" comes after both enters of m1 and not directly after m0's own enter, and m0
    // has no line after that one.
    EXPECT_EQ(Take(), (Lines{"gate:enter:m0", "m0:enter:gate", "gate:enter:m1", "m1:enter:gate",
                             "gate:exit:m0", "gate:stay:m1", "m1:stay:gate"}));
    EXPECT_EQ(world.physics().contactCount(), 1u);
}

// ---------------------------------------------------------------- ray casts

class RaycastTest : public PhysicsFixture {
  protected:
    // Along +z from the origin: a near box, a far box on layer 8, a trigger between them.
    void SetUp() override {
        // Along the ray the boxes cover z from 4 to 6, from 19 to 21 and from 9 to 11, in the
        // order they are made here. The distances in the tests below follow from these faces.
        Box("near", {0, 0, 5}, {2, 2, 2}, false, false);
        Box("far", {0, 0, 20}, {2, 2, 2}, false, false)->gameObject().SetLayer(8);
        Box("zone", {0, 0, 10}, {2, 2, 2}, true, false);
    }
    // No hit becomes "-", so a miss and a hit can be compared through the same string. The
    // collider that was hit must still exist, as its object is read without a check.
    static std::string Name(const std::optional<RaycastHit>& h) {
        return h ? h->gameObject()->name() : std::string("-");
    }
};

TEST_F(RaycastTest, FirstHitGivesPointNormalAndDistance) {
    // The direction is 3 long, yet the distance is 4 in world units, up to the face at z = 4, and
    // the normal looks back along the ray.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 3});  // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "near");
    EXPECT_FLOAT_EQ(hit->distance, 4);
    EXPECT_EQ(hit->point, Vec3(0, 0, 4));
    EXPECT_EQ(hit->normal, Vec3(0, 0, -1));
}

struct MaskCase {
    LayerMask mask;
    bool triggers;
    float length;
    const char* expected;
};

// Mask, trigger flag and length work together: a collider that one of them rules out is passed
// over, and the ray goes on to the next.
TEST_F(RaycastTest, MaskTriggersAndLengthChooseTheFirstHit) {
    // The length is inclusive: the far box begins at 19 and is met with a length of 19 but not of
    // 18.5. A length of 3.9 ends short of the near box at 4.
    const MaskCase cases[] = {
        {LayerMask::All(), true, Physics::Infinity, "near"},
        {LayerMask::Only(8), true, Physics::Infinity, "far"},
        {LayerMask{~1u}, true, Physics::Infinity, "far"},  // everything but Default
        {LayerMask::Only(8), true, 18.5f, "-"},            // far box begins at 19
        {LayerMask::Only(8), true, 19, "far"},
        {LayerMask::Only(0), true, 3.9f, "-"},
        {LayerMask::None(), true, Physics::Infinity, "-"},
        {LayerMask::Only(0), false, 30, "near"},
    };
    GameObject::Find("near")->SetActive(false);
    EXPECT_EQ(Name(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "zone") << "an inactive object is not hit";
    // With triggers left out and the near box off, the ray passes the zone as well.
    EXPECT_EQ(Name(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, LayerMask::All(), false)),
              "far");
    // The walk over the roots reaches the box while it is inactive. The cases below need it
    // switched on again.
    for (GameObject* go : world.AllRoots())
        if (go->name() == "near") go->SetActive(true);
    for (const MaskCase& c : cases)
        EXPECT_EQ(Name(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.length, c.mask, c.triggers)), c.expected)
            << "mask " << c.mask.value << " length " << c.length;
}

// The results must be sorted by distance and not by the order in which the colliders were made.
TEST_F(RaycastTest, AllHitsComeNearestFirstWithinTheLength) {
    Box("nearest", {0, 0, 2}, {1, 1, 1}, false, false);  // created last, met first
    auto names = [](const std::vector<RaycastHit>& hits) {
        Lines out;
        for (auto& h : hits) out.push_back(h.gameObject()->name());
        return out;
    };
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (Lines{"nearest", "near", "zone", "far"}));
    // A ray of length 12 ends after the zone's face at 9 and before the far box at 19.
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 12)), (Lines{"nearest", "near", "zone"}));
    EXPECT_EQ(names(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 12, LayerMask::All(), false)),
              (Lines{"nearest", "near"}));
    // The boxes all lie ahead of the origin, so the opposite direction must find nothing.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, -1}).empty());
}

TEST_F(RaycastTest, DegenerateRaysHitNothing) {
    // A zero direction cannot be normalized, so it has to give no hit instead of a result full of
    // NaN.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
    EXPECT_FALSE(Physics::Raycast({std::nanf(""), 0, 0}, {0, 0, 1}));
    // Starting inside "near" the ray does not hit it but goes on to the next one.
    EXPECT_EQ(Name(Physics::Raycast({0, 0, 5}, {0, 0, 1})), "zone");
}

// One ray against one shape, with the distance and the normal expected where they meet.
struct RayShapeCase {
    const char* what;
    std::function<Collider*(GameObject&)> make;
    Vec3 position, euler, scale;
    Vec3 origin, direction;
    float distance;  // negative: no hit
    Vec3 normal;
};

class RaycastShapeTest : public PhysicsFixture, public ::testing::WithParamInterface<RayShapeCase> {};

TEST_P(RaycastShapeTest, HitsEachShapeWhereItsSurfaceIs) {
    const RayShapeCase& c = GetParam();
    GameObject* go = Object("shape", c.position, false);
    go->transform().SetEulerAngles(c.euler);
    go->transform().SetLocalScale(c.scale);
    c.make(*go);
    auto hit = Physics::Raycast(c.origin, c.direction);
    // For an expected miss the test ends here, as there is no hit to read from.
    if (c.distance < 0) {
        EXPECT_FALSE(hit) << c.what;
        return;
    }
    // Has to stop the test on failure, because the lines below read the hit.
    ASSERT_TRUE(hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f) << c.what;
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f) << c.what;
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f) << c.what;
    // The direction is normalized first because the distance is in world units; the turned box
    // case passes (1, 0, 1).
    Vec3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR(Distance(hit->point, expectedPoint), 0, 1e-4f) << c.what;
}

// The inner segment reaches 0.5 up and down and the caps end at 1. Centred at y = -5 and seen from
// above the top is at -4, 4 away. Lying on x it is just 0.5 thick there, which makes 4.5. At x =
// 0.8 the cap is 0.3 past the segment's end, so its surface is 0.4 up, the distance 4.6 and the
// normal (0.3, 0.4) / 0.5.
Collider* MakeCapsuleY(GameObject& go) {
    auto* k = go.AddComponent<CapsuleCollider>();  // radius 0.5, height 2 along y
    return k;
}

INSTANTIATE_TEST_SUITE_P(
    Raycast, RaycastShapeTest,
    ::testing::Values(
        RayShapeCase{
            "sphere front", MakeSphere, {0, 0, 5}, {}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        RayShapeCase{
            "scaled sphere", MakeSphere, {0, 0, 5}, {}, {1, 4, 1}, {0, 0, 0}, {0, 0, 1}, 3, {0, 0, -1}},
        RayShapeCase{"sphere missed", MakeSphere, {0, 0.6f, 5}, {}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, -1, {}},
        RayShapeCase{"sphere behind", MakeSphere, {0, 0, -5}, {}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, -1, {}},
        RayShapeCase{"capsule side",
                     MakeCapsuleY,
                     {3, 0, 0},
                     {},
                     {1, 1, 1},
                     {0, 0.2f, 0},
                     {1, 0, 0},
                     2.5f,
                     {-1, 0, 0}},
        RayShapeCase{
            "capsule top cap", MakeCapsuleY, {0, -5, 0}, {}, {1, 1, 1}, {0, 0, 0}, {0, -1, 0}, 4, {0, 1, 0}},
        RayShapeCase{"capsule lying on x",
                     MakeCapsuleY,
                     {0, -5, 0},
                     {0, 0, 90},
                     {1, 1, 1},
                     {0.3f, 0, 0},
                     {0, -1, 0},
                     4.5f,
                     {0, 1, 0}},
        // Past the segment's end at x = 0.5 the ray meets the rounded cap: 0.3 aside, 0.4 up.
        RayShapeCase{"capsule end cap off axis",
                     MakeCapsuleY,
                     {0, -5, 0},
                     {0, 0, 90},
                     {1, 1, 1},
                     {0.8f, 0, 0},
                     {0, -1, 0},
                     4.6f,
                     {0.6f, 0.8f, 0}},
        RayShapeCase{"capsule along the axis misses beside",
                     MakeCapsuleY,
                     {0.6f, -5, 0},
                     {},
                     {1, 1, 1},
                     {0, 0, 0},
                     {0, -1, 0},
                     -1,
                     {}},
        // Yawed 45 degrees, the box's back face looks along (-1, 0, -1); the ray comes from 5 away.
        RayShapeCase{"turned box face",
                     MakeBox,
                     {0, 0, 5},
                     {0, 45, 0},
                     {1, 1, 1},
                     {-3.5355339f, 0, 1.4644661f},
                     {1, 0, 1},
                     4.5f,
                     {-0.70710678f, 0, -0.70710678f}},
        RayShapeCase{
            "scaled box top", MakeBox, {0, 0, 0}, {}, {1, 6, 1}, {0, 10, 0}, {0, -1, 0}, 7, {0, 1, 0}},
        RayShapeCase{
            "box missed to the side", MakeBox, {0, 0, 5}, {}, {1, 1, 1}, {0.6f, 0, 0}, {0, 0, 1}, -1, {}}),
    CaseName<RayShapeCase>);

// The box goes through the child's and the parent's transform, each adding an offset of its own,
// so leaving one out or applying the scale in the wrong place would shift it.
TEST_F(RaycastTest, CollidersSitInTheirObjectsWorldTransform) {
    GameObject* parent = Object("parent", {10, 0, 0}, false);
    parent->transform().SetEulerAngles({0, 90, 0});  // local +z points along world +x
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", parent);
    child->transform().SetLocalPosition({0, 0, 1});  // world (12, 0, 0)
    auto* box = child->AddComponent<BoxCollider>();
    box->center = {0, 0, 1};  // world (14, 0, 0)
    box->size = {1, 1, 1};    // 2 x 2 x 2 in the world
    // The ray falls from y = 10 onto the top at y = 1, hence 9. On x the box covers 13 to 15,
    // which the rays at 15.1 and 14.9 check from both sides.
    auto hit = Physics::Raycast({14, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), child);
    EXPECT_NEAR(hit->distance, 9, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({15.1f, 10, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::Raycast({14.9f, 10, 0}, {0, -1, 0}));
}

// A hit may be kept after its collider is gone. It then gives null for the object and the
// transform, so a holder can test for that.
TEST_F(RaycastTest, HitRemembersItsColliderOnlyWhileItLives) {
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    world.DestroyImmediate(hit->gameObject());
    EXPECT_EQ(hit->gameObject(), nullptr);
    EXPECT_EQ(hit->transform(), nullptr);
    // With the near box destroyed, a new ray goes on to the trigger behind it.
    EXPECT_EQ(Name(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "zone");
}

// Spheres are given by radius and boxes by half extents. The turned box covers x from -7 to 7 but
// z just from 13 to 14, between the zone's end at 11 and the far box's start at 19.
TEST_F(RaycastTest, OverlapQueriesFindTouchingColliders) {
    // Names go into a set, so the order in which an overlap query returns its colliders is left
    // open.
    auto names = [](const std::vector<Collider*>& cs) {
        std::set<std::string> out;
        for (auto* c : cs) out.insert(c->name());
        return out;
    };
    // From z = 7.4 "near" ends 1.4 away and "zone" begins 1.6 away.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.4f}, 1.5f)), (std::set<std::string>{"near"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.4f}, 1.7f)), (std::set<std::string>{"near", "zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.4f}, 1.7f, LayerMask::All(), false)),
              (std::set<std::string>{"near"}));
    // z from 6.5 to 20.5.
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 13.5f}, {0.5f, 0.5f, 7})),
              (std::set<std::string>{"zone", "far"}));
    // The far box is the one on layer 8, so the mask drops the zone although it overlaps.
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 13.5f}, {0.5f, 0.5f, 7}, Quat{}, LayerMask::Only(8))),
              (std::set<std::string>{"far"}));
    // Turned a quarter about y, the long box lies across the road and meets nothing.
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 13.5f}, {0.5f, 0.5f, 7}, Quat::Euler(0, 90, 0)).empty());
    // A negative radius gives an empty result.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 7.4f}, -1).empty());
}

// Ray casts keep each collider's layer beside it: every way a layer changes must reach them.
TEST_F(RaycastTest, LayerChangesReachTheMask) {
    struct Case {
        const char* what;
        // Moves the probe from the default layer to layer 3 in a different manner per case.
        std::function<void(GameObject& probe)> change;
    };
    const Case cases[] = {
        {"set", [](GameObject& g) { g.SetLayer(3); }},
        {"set while switched off",
         [](GameObject& g) {
             g.SetActive(false);
             // The collider is switched off at this moment, so the new layer must be taken over
             // when it comes back.
             g.SetLayer(3);
             g.SetActive(true);
         }},
        {"set on the parent, recursively",
         [](GameObject& g) {
             GameObject* parent = GameObject::Create("parent");
             g.transform().SetParent(&parent->transform());
             // The call is made on the parent, and the probe is reached only as its child.
             parent->SetLayerRecursively(3);
         }},
    };
    for (const Case& c : cases) {
        // In front of "near", with a second collider on the same object.
        GameObject& probe = Box("probe", {0, 0, 2}, {1, 1, 1}, false, false)->gameObject();
        // The second collider shows that a change reaches every collider of the object; the
        // overlap count of 2 below checks it.
        probe.AddComponent<SphereCollider>();
        c.change(probe);
        EXPECT_EQ(Name(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, LayerMask::Only(3))), "probe")
            << c.what;
        // The probe stands in front, so getting the near box here means that the probe no longer
        // answers to its old layer.
        EXPECT_EQ(Name(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, LayerMask::Only(0))), "near")
            << c.what;
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 2}, 0.1f, LayerMask::Only(3)).size(), 2u) << c.what;
        // Without this a probe from an earlier case would still stand there on layer 3 and be
        // counted in the next one.
        world.DestroyImmediate(&probe);
    }
}

}  // namespace
