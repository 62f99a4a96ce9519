// Where the engine's remembered answers could go stale: the per-frame call lists, the queue of
// components waiting for Start, world transforms and poses kept between reads, and a collider's body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shapes.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

using Lines = std::vector<std::string>;
// Where Note writes. It is set while a CallListTest runs and null otherwise, so that callbacks
// arriving after TearDown are dropped instead of reaching a destroyed vector.
Lines* g_calls = nullptr;

// Records "object name:callback", so the expected lists below read as the order of calls in a
// frame.
void Note(const Component& c, const char* what) {
    if (g_calls) g_calls->push_back(c.name() + ":" + what);
}

// Classes overriding different callbacks, one of them privately and one through a base.
struct Everything : Component {
    void Start() override { Note(*this, "Start"); }
    void FixedUpdate() override { Note(*this, "Fixed"); }
    void Update() override { Note(*this, "Update"); }
    void LateUpdate() override { Note(*this, "Late"); }
};
struct OnlyLate : Component {
    void LateUpdate() override { Note(*this, "Late"); }
};
struct Quiet : Component {
    void Start() override { Note(*this, "Start"); }
};
// A private override is still called through the base class, but code that names T::Update from
// outside cannot reach it. The engine has to notice the override all the same.
class PrivateUpdate : public Component {
    void Update() override { Note(*this, "Update"); }
};
// Declares nothing of its own. Its callbacks come from Everything and must count as overridden.
struct InheritedUpdate : Everything {};

class CallListTest : public test_support::WorldTest {
  protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    // Runs one frame and returns just that frame's calls. Clearing first also discards anything
    // noted between frames.
    Lines Frame() {
        calls.clear();
        Step();
        return calls;
    }
    Lines calls;
};

TEST_F(CallListTest, EachCallbackReachesTheClassesThatOverrideItInRegistrationOrder) {
    GameObject::Create("a")->AddComponent<OnlyLate>();
    GameObject::Create("b")->AddComponent<Everything>();
    GameObject::Create("c")->AddComponent<Quiet>();
    GameObject::Create("d")->AddComponent<PrivateUpdate>();
    GameObject::Create("e")->AddComponent<InheritedUpdate>();
    // Calls are grouped by phase, and within a phase follow the order in which components were
    // added. No Fixed line appears, since the components had not started when the fixed step ran.
    EXPECT_EQ(Frame(), (Lines{"b:Start", "c:Start", "e:Start", "b:Update", "d:Update", "e:Update", "a:Late",
                              "b:Late", "e:Late"}))
        << "a fixed step runs before Start, as before";
    // Start has been used up, so c falls silent, and the fixed step now reaches the two classes
    // that have one.
    EXPECT_EQ(Frame(), (Lines{"b:Fixed", "e:Fixed", "b:Update", "d:Update", "e:Update", "a:Late", "b:Late",
                              "e:Late"}));
}

// Adds a component to a new object from its Update, once.
struct Spawner : Component {
    bool done = false;
    void Update() override {
        Note(*this, "Update");
        // std::exchange returns the old flag while setting it, so the first Update goes on to
        // create the object and later ones return here.
        if (std::exchange(done, true)) return;
        GameObject::Create("new")->AddComponent<Everything>();
    }
};

TEST_F(CallListTest, ComponentAddedDuringUpdateStartsNextFrameAndRemovedOnesDropOut) {
    auto* first = GameObject::Create("first")->AddComponent<Everything>();
    GameObject::Create("spawner")->AddComponent<Spawner>();
    // The spawner creates "new" during this frame. The calls are not compared; what matters is
    // that the new component first shows up in the next one.
    Frame();
    // "new" starts after this frame's fixed step, so it has Start, Update and Late here and gets
    // its first Fixed in the frame after.
    EXPECT_EQ(Frame(), (Lines{"first:Fixed", "new:Start", "first:Update", "spawner:Update", "new:Update",
                              "first:Late", "new:Late"}));
    DestroyImmediate(&first->gameObject());
    first = nullptr;
    EXPECT_EQ(Frame(), (Lines{"new:Fixed", "spawner:Update", "new:Update", "new:Late"}));
}

TEST_F(CallListTest, ManyRemovalsKeepTheOrderOfTheRest) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 600; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        objects.back()->AddComponent<OnlyLate>();
    }
    // Lets all 600 components settle in the call lists before any is removed.
    Step();
    // Enough holes that the lists are compacted at the end of the frame.
    for (int i = 0; i < 600; ++i)
        if (i % 10 != 0) Destroy(objects[static_cast<size_t>(i)]);
    // Carries out the 540 deferred removals, leaving o0, o10 and so on up to o590, 60 objects
    // whose order must be unchanged.
    Step();
    Lines expected;
    for (int i = 0; i < 600; i += 10) expected.push_back("o" + std::to_string(i) + ":Late");
    EXPECT_EQ(Frame(), expected);
}

// Wakes another component from its Update when told to.
struct RestEnder : Component {
    Component* sleeper = nullptr;
    void Update() override {
        // Waking happens from inside the Update walk, the case where the list is changed while it
        // is being run through.
        if (sleeper) world().RestFromUpdate(*sleeper, false);
        // Cleared after one use, so the component is not woken again and the pointer is not
        // followed once the sleeper has been destroyed.
        sleeper = nullptr;
    }
    World& world() { return gameObject().world(); }
};

TEST_F(CallListTest, ARestingComponentMissesOnlyItsUpdatesAndWakesInItsOwnPlace) {
    // Older components that go later, so that the lists are compacted under the resting one.
    std::vector<GameObject*> older;
    // These 600 are registered ahead of waker, a, b and c. Removing them later shifts the places
    // of everything behind, including the place kept for the resting b.
    for (int i = 0; i < 600; ++i) older.push_back(GameObject::Create("old"));
    for (GameObject* go : older) go->AddComponent<PrivateUpdate>();
    // RestEnder notes nothing, so it does not show up in the expected lists although its Update
    // runs.
    auto* waker = GameObject::Create("waker")->AddComponent<RestEnder>();
    GameObject::Create("a")->AddComponent<PrivateUpdate>();
    auto* b = GameObject::Create("b")->AddComponent<Everything>();
    GameObject::Create("c")->AddComponent<PrivateUpdate>();
    Frame();
    // b has already started in the frame above, so what follows is about resting alone and not
    // about a pending Start.
    world.RestFromUpdate(*b, true);
    for (GameObject* go : older) DestroyImmediate(go);
    EXPECT_EQ(Frame(), (Lines{"b:Fixed", "a:Update", "c:Update", "b:Late"})) << "only its Update rests";
    EXPECT_EQ(Frame(), (Lines{"b:Fixed", "a:Update", "c:Update", "b:Late"})) << "still, after the compaction";

    waker->sleeper = b;  // woken by an earlier Update of the same frame: it runs in that frame
    // b returns between a and c, its place by registration. Joining at the end of the list would
    // put it after c.
    EXPECT_EQ(Frame(), (Lines{"b:Fixed", "a:Update", "b:Update", "c:Update", "b:Late"}));
    DestroyImmediate(b);
    EXPECT_EQ(Frame(), (Lines{"a:Update", "c:Update"}));
}

TEST_F(CallListTest, SwitchedOffBeforeStartKeepsItsPlaceInTheStartOrder) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Quiet>();
    GameObject::Create("b")->AddComponent<Quiet>();
    // Switched off before the first frame, so a is still owed its Start when its object comes back
    // on.
    a->SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"b:Start"}));
    // A further Start walk passes while a is off; its turn must survive that too.
    Frame();
    // c is added before a is switched on again. If a were queued anew on activation, c would start
    // first.
    GameObject::Create("c")->AddComponent<Quiet>();
    a->SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"a:Start", "c:Start"})) << "a waited first";
    // An empty frame shows that no Start is given twice.
    EXPECT_EQ(Frame(), Lines{});
}

// Switches another object on from its Start.
struct Waker : Component {
    // Has to be set before this component starts, since Start uses it without a null check.
    GameObject* other = nullptr;
    void Start() override {
        Note(*this, "Start");
        other->SetActive(true);
    }
};

TEST_F(CallListTest, SwitchedOnDuringTheStartWalk) {
    // Waiting order: early, waker, second, late. The waker switches early on after the walk has
    // passed early's place (it starts next frame); second switches late on before the walk gets
    // there (it starts in the same walk).
    auto* early = GameObject::Create("early");
    early->AddComponent<Quiet>();
    auto* waker = GameObject::Create("waker")->AddComponent<Waker>();
    auto* second = GameObject::Create("second")->AddComponent<Waker>();
    auto* late = GameObject::Create("late");
    late->AddComponent<Quiet>();
    waker->other = early;
    second->other = late;
    // The components were added while the objects were on, which fixes the waiting order;
    // switching the objects off afterwards must not lose it.
    for (GameObject* go : {early, &waker->gameObject(), &second->gameObject(), late}) go->SetActive(false);
    EXPECT_EQ(Frame(), Lines{});
    waker->gameObject().SetActive(true);
    second->gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"waker:Start", "second:Start", "late:Start"}));
    EXPECT_EQ(Frame(), (Lines{"early:Start"}));
}

// Removes other components, by the ways a component can go before its Start.
struct Remover : Component {
    // Held as Object so that a victim can be a lone component or a whole GameObject.
    std::vector<Object*> victims;
    void Start() override {
        Note(*this, "Start");
        for (Object* o : victims) DestroyImmediate(o);
    }
};

// The list of components waiting for Start holds plain pointers that each component empties as
// it goes: every way of going before Start must leave no entry behind (ASan sees a stale one).
TEST_F(CallListTest, ComponentsGoneBeforeTheirStartLeaveTheStartListClean) {
    // Gone before any Start walk: the component alone, its object, its object's ancestor.
    auto* alone = GameObject::Create("alone")->AddComponent<Quiet>();
    auto* withObject = GameObject::Create("withObject")->AddComponent<Quiet>();
    auto* parent = GameObject::Create("parent");
    GameObject::Create("child", parent)->AddComponent<Quiet>();
    auto* kept = GameObject::Create("kept")->AddComponent<Quiet>();
    DestroyImmediate(alone);
    DestroyImmediate(&withObject->gameObject());
    // The child's component goes because an ancestor is destroyed, without being named itself.
    DestroyImmediate(parent);
    // Gone during the walk, by an earlier component's Start: before and after its own turn.
    auto* remover = GameObject::Create("remover")->AddComponent<Remover>();
    auto* later = GameObject::Create("later")->AddComponent<Quiet>();
    auto* laterObject = GameObject::Create("laterObject")->AddComponent<Quiet>();
    // later and laterObject still wait behind the remover, one losing just its component and the
    // other its object. kept has already had its turn, so its Start is still in the result.
    remover->victims = {later, &laterObject->gameObject(), kept};
    EXPECT_EQ(Frame(), (Lines{"kept:Start", "remover:Start"}));
    // Waiting, switched off, then gone: its entry was dropped at the end of a walk.
    auto* sleeper = GameObject::Create("sleeper");
    sleeper->AddComponent<Quiet>();
    GameObject::Create("next")->AddComponent<Quiet>();
    sleeper->SetActive(false);
    // After this walk the sleeper is off and still waiting, which is the state in which it is then
    // destroyed.
    EXPECT_EQ(Frame(), (Lines{"next:Start"}));
    DestroyImmediate(sleeper);
    GameObject::Create("last")->AddComponent<Quiet>();
    EXPECT_EQ(Frame(), (Lines{"last:Start"}));
}

// Templates share one recipe between copies; a build remembers the sizes of the lists it filled.
class TemplateShareTest : public test_support::WorldTest {};

// Names of the direct children in order, enough to tell which recipe built an object.
std::vector<std::string> Names(const GameObject& go) {
    std::vector<std::string> out;
    for (const auto& c : go.children()) out.push_back(c->name());
    return out;
}

TEST_F(TemplateShareTest, CopiesBuildTheRecipeTheyWereMadeFromWhateverHappensToTheOriginal) {
    // Held by pointer so that the test can destroy the original while the copy lives on.
    auto original = std::make_unique<Template>("unit", [](GameObject& g) { GameObject::Create("a", &g); });
    const Template copy = *original;
    EXPECT_TRUE(copy.SharesRecipeWith(*original));
    *original = Template("unit", [](GameObject& g) { GameObject::Create("b", &g); });
    // Assigning a new Template to the original swaps its recipe and leaves the shared one
    // untouched, so the copy keeps building "a".
    EXPECT_FALSE(copy.SharesRecipeWith(*original));
    EXPECT_EQ(Names(*Instantiate(copy)), (std::vector<std::string>{"a"})) << "edited after the copy";
    original.reset();
    EXPECT_EQ(Names(*Instantiate(copy)), (std::vector<std::string>{"a"})) << "the original is gone";
    EXPECT_FALSE(Template("empty", nullptr).Valid());
    // A template without a recipe is not valid but still keeps its name.
    EXPECT_EQ(Template("empty", nullptr).name(), "empty");

    // A recipe that replaces the only template holding it, while it runs.
    Template self;
    self = Template("self", [&self](GameObject& g) {
        // This drops the last Template holding the closure that is now running. The build must
        // keep its own hold on the recipe until it returns, or the closure would be destroyed
        // under its own feet.
        self = Template();
        GameObject::Create("made", &g);
    });
    GameObject* built = Instantiate(self);
    EXPECT_EQ(Names(*built), (std::vector<std::string>{"made"}));
    EXPECT_FALSE(self.Valid());
}

TEST_F(TemplateShareTest, RecipesThatBuildDifferentlyEachTimeAreBuiltAsTheyAsk) {
    // Each build makes a different tree, with a nested template in it: the sizes kept from the
    // last build are only room reserved, never objects.
    int children = 3;
    // Captures nothing, so it builds the same small tree each time, while the outer recipe varies
    // around it.
    const Template leaf("leaf", [](GameObject& g) {
        g.AddComponent<Quiet>();
        GameObject::Create("x", &g);
    });
    // Captures children by reference, so one template builds trees of different sizes as the loop
    // below changes the number.
    const Template grow("grow", [&](GameObject& g) {
        for (int i = 0; i < children; ++i) {
            GameObject* c = GameObject::Create("c" + std::to_string(i), &g);
            // Child i receives i components, so the sizes vary at two levels: for 3 children they
            // are 0, 1 and 2.
            for (int k = 0; k < i; ++k) c->AddComponent<Quiet>();
        }
        Instantiate(leaf, &g);
    });
    // The counts go down and up again, so the size remembered from the previous build is at times
    // too large and at times too small, and once there are no children but the nested one.
    for (int n : {3, 1, 5, 0, 2}) {
        children = n;
        GameObject* go = Instantiate(grow);
        // The extra one is the nested leaf. An ASSERT, because the lines below index the list and
        // call back() on it, which would be invalid on a shorter one.
        ASSERT_EQ(go->children().size(), static_cast<size_t>(n) + 1) << n;
        for (int i = 0; i < n; ++i) EXPECT_EQ(go->children()[static_cast<size_t>(i)]->components().size(), i);
        // The leaf is instantiated after the loop, so it is the last child.
        const GameObject& nested = *go->children().back();
        EXPECT_EQ(nested.name(), "leaf");
        EXPECT_EQ(nested.components().size(), 1u);
        EXPECT_EQ(Names(nested), (std::vector<std::string>{"x"}));
    }
}

TEST_F(TemplateShareTest, ARecipeThatThrowsLeavesLaterObjectsOutOfItsRecord) {
    {
        // The inner braces end the template's life before the later objects are made, so a record
        // still pointing at it would be left dangling.
        const Template broken("broken", [](GameObject& g) {
            GameObject::Create("half", &g);
            throw std::runtime_error("bad data");
        });
        // One child has been made when the recipe throws, so the build is cut off halfway. The
        // exception must reach the caller, and the record of the build must be closed on the way.
        EXPECT_THROW(Instantiate(broken), std::runtime_error);
    }
    // The template is gone; objects made now must not be noted for it.
    GameObject::Create("after")->AddComponent<Quiet>();
    const Template fine("fine", [](GameObject& g) { GameObject::Create("child", &g); });
    // A later build has to come out right as well, with nothing from the failed one mixed in.
    EXPECT_EQ(Names(*Instantiate(fine)), (std::vector<std::string>{"child"}));
}

// ---------------------------------------------------------------- world transforms

void ExpectNear(Vec3 got, Vec3 want) {
    // Axis by axis, so a failure names the coordinate that is off. The 1e-4 leaves room for float
    // error in turned and scaled chains.
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// A chain of three: root, mid at z = 1, leaf at x = 1, which puts the leaf at (1, 0, 1) in the
// world. Members are initialised in the order they are declared, so a parent must stay above its
// child here.
class TransformCacheTest : public test_support::WorldTest {
  protected:
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    void SetUp() override {
        mid->transform().SetLocalPosition({0, 0, 1});
        leaf->transform().SetLocalPosition({1, 0, 0});
        ExpectNear(leaf->transform().position(), {1, 0, 1});  // read: the chain is now clean
    }
};

TEST_F(TransformCacheTest, AncestorChangesReachTheLeaf) {
    struct Case {
        const char* what;
        std::function<void(GameObject& root, GameObject& mid)> change;
        // World position expected of the leaf, starting from (1, 0, 1). A quarter turn of the root
        // about y takes that to (1, 0, -1).
        Vec3 leafAt;
    };
    const Case cases[] = {
        {"root moves",
         [](GameObject& r, GameObject&) {
             r.transform().SetPosition({0, 5, 0});
         },
         {1, 5, 1}},
        {"mid moves locally",
         [](GameObject&, GameObject& m) {
             m.transform().SetLocalPosition({0, 0, 3});
         },
         {1, 0, 3}},
        {"root turns",
         [](GameObject& r, GameObject&) {
             r.transform().SetEulerAngles({0, 90, 0});
         },
         {1, 0, -1}},
        {"root rotates by",
         [](GameObject& r, GameObject&) {
             r.transform().Rotate({0, 90, 0});
         },
         {1, 0, -1}},
        {"mid scales",
         [](GameObject&, GameObject& m) {
             // Scaling mid stretches the leaf's offset from 1 to 2 but not mid's own position, so
             // z stays 1.
             m.transform().SetLocalScale({2, 2, 2});
         },
         {2, 0, 1}},
        {"root translates",
         [](GameObject& r, GameObject&) {
             r.transform().Translate({1, 0, 0});
         },
         {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root->transform().SetPosition({});
        root->transform().SetRotation({});
        mid->transform().SetLocalPosition({0, 0, 1});
        mid->transform().SetLocalScale({1, 1, 1});
        // Besides checking the reset, this read makes the chain fresh again. Without it the change
        // would fall on values already marked stale and prove nothing.
        ExpectNear(leaf->transform().position(), {1, 0, 1});
        c.change(*root, *mid);
        ExpectNear(leaf->transform().position(), c.leafAt);
        // The leaf's own origin, carried through TransformPoint, must agree with position(), so a
        // second way of reading is covered too.
        ExpectNear(leaf->transform().TransformPoint({}), c.leafAt);
    }
}

TEST_F(TransformCacheTest, ReparentingMovesTheSubtreeWithItsNewParent) {
    auto* other = GameObject::Create("other");
    other->transform().SetPosition({10, 0, 0});
    ExpectNear(other->transform().position(), {10, 0, 0});
    // With false the local values are kept, so the subtree jumps to the new parent: 10 + 1 in x.
    mid->transform().SetParent(&other->transform(), false);
    ExpectNear(leaf->transform().position(), {11, 0, 1});
    other->transform().SetPosition({20, 0, 0});
    ExpectNear(leaf->transform().position(), {21, 0, 1});
    root->transform().SetPosition({-5, 0, 0});
    ExpectNear(leaf->transform().position(), {21, 0, 1});  // the old parent no longer moves it
    // With true the world position is kept and the local values change instead. Moving the former
    // parent to the origin afterwards must have no effect.
    mid->transform().SetParent(nullptr, true);
    other->transform().SetPosition({});
    ExpectNear(leaf->transform().position(), {21, 0, 1});  // a root again, where it was
}

TEST_F(TransformCacheTest, ParentsTweenCarriesTheChildEveryFrame) {
    tween::DOMove(root->transform(), {0, 0, 10}, 1.0f);
    double lastZ = leaf->transform().position().z;
    for (int i = 0; i < 10; ++i) {
        Step();
        const float z = leaf->transform().position().z;
        // Strict growth shows that the leaf is recomputed each frame. It relies on the ten steps
        // ending before the one-second tween does.
        EXPECT_GT(z, lastZ);
        EXPECT_NEAR(z, root->transform().position().z + 1, 1e-4f);
        lastZ = z;
    }
    // One more second finishes the tween however far the ten steps took it.
    StepSeconds(1);
    ExpectNear(leaf->transform().position(), {1, 0, 11});
}

// Writing the value a transform holds, bit for bit, leaves what is kept below it fresh; a value
// that differs in any bit marks the subtree and is stored as written, even a zero of the other sign,
// which compares equal.
TEST_F(TransformCacheTest, OnlyWritesThatChangeABitMarkTheSubtree) {
    // The float just above 1, the smallest change upwards that can be written.
    const float above1 = std::nextafter(1.f, 2.f);
    struct Case {
        const char* what;
        // With differ false it writes the value the transform already holds, with true one that is
        // different.
        std::function<void(Transform&, bool differ)> write;
    };
    const Case cases[] = {
        {"local position, zero of the other sign",
         [](Transform& t, bool d) {
             t.SetLocalPosition({d ? -0.f : 0.f, 0, 1});
         }},
        {"local position",
         [&](Transform& t, bool d) {
             t.SetLocalPosition({0, 0, d ? above1 : 1});
         }},
        {"local scale",
         [&](Transform& t, bool d) {
             t.SetLocalScale({1, d ? above1 : 1, 1});
         }},
        {"local rotation",
         [](Transform& t, bool d) {
             t.SetLocalRotation({d ? -0.f : 0.f, 0, 0, 1});
         }},
        {"local Euler angles",
         [](Transform& t, bool d) {
             // A thousandth of a degree turns into a quaternion y of about 0.0000087, tiny but not
             // zero.
             t.SetLocalEulerAngles({0, d ? 1e-3f : 0, 0});
         }},
        {"turned by nothing",
         [](Transform& t, bool d) {
             t.Rotate({0, d ? 1e-3f : 0, 0});
         }},
        {"world position",
         [&](Transform& t, bool d) {
             t.SetPosition({0, 0, d ? above1 : 1});
         }},
        {"world rotation", [](Transform& t, bool d) { t.SetRotation(Quat::Euler(0, d ? 1e-3f : 0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& t = mid->transform();
        t.SetLocalPosition({0, 0, 1});
        t.SetLocalRotation({});
        t.SetLocalScale({1, 1, 1});
        // The result is not needed: reading makes the leaf fresh, so that stale() below can tell
        // whether a write marked it.
        leaf->transform().position();
        const uint32_t before = t.changeCount();
        c.write(t, false);
        EXPECT_EQ(t.changeCount(), before);
        EXPECT_FALSE(leaf->transform().stale());
        // The count taken before the first write still serves, since that write left it unchanged.
        c.write(t, true);
        EXPECT_NE(t.changeCount(), before);
        EXPECT_TRUE(leaf->transform().stale());
    }
    mid->transform().SetLocalPosition({-0.f, 0, 1});
    // -0 == 0 is true, so an ordinary comparison could not show which zero was stored; signbit
    // can.
    EXPECT_TRUE(std::signbit(mid->transform().localPosition().x));
}

// The physics' pose is kept apart from the world values, and each is read on its own: whichever
// was read last, every change above the leaf must reach both.
TEST_F(TransformCacheTest, TheKeptPoseIsTheOneComposedDownTheChainAfterEveryChange) {
    auto* other = GameObject::Create("other");
    other->transform().SetPosition({10, 0, 0});
    other->transform().SetEulerAngles({0, 30, 0});
    // Works out the pose from local values alone, bypassing whatever is kept. The chain is
    // collected from the object upwards but inserted at the front, so composing runs from the root
    // down.
    auto fresh = [](const GameObject& go) {
        std::vector<const Transform*> chain;
        for (const GameObject* g = &go; g; g = g->parent()) chain.insert(chain.begin(), &g->transform());
        Pose p(chain[0]->localPosition(), chain[0]->localRotation(), chain[0]->localScale());
        for (size_t i = 1; i < chain.size(); ++i)
            p = p.Compose(chain[i]->localPosition(), chain[i]->localRotation(), chain[i]->localScale());
        return p;
    };
    // Compares bits, not values, so even a rounding difference or a zero of the other sign fails:
    // the kept pose must come from the same steps in the same order. Going member by member keeps
    // padding bytes out of it.
    auto same = [](const Pose& a, const Pose& b) {
        return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
               std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
               std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0 &&
               std::memcmp(&a.basis, &b.basis, sizeof a.basis) == 0;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"root moves",
         [&] {
             root->transform().SetPosition({0, 5, 0});
         }},
        {"root moves twice",
         [&] {
             root->transform().SetPosition({0, 6, 0});
             // A second change with no read in between: the subtree is already marked, and the
             // pose must still end up with both.
             root->transform().Translate({1, 0, 0});
         }},
        {"mid turns",
         [&] {
             mid->transform().SetLocalEulerAngles({10, 20, 30});
         }},
        {"mid scales",
         [&] {
             mid->transform().SetLocalScale({2, 1, 3});
         }},
        {"the leaf turns on its own",
         [&] {
             leaf->transform().Rotate({0, 45, 0});
         }},
        {"mid moves under the other root", [&] { mid->transform().SetParent(&other->transform(), false); }},
        {"mid moves under the other root, staying put",
         [&] { mid->transform().SetParent(&other->transform()); }},
        {"mid becomes a root", [&] { mid->transform().SetParent(nullptr); }},
    };
    // Each change runs twice, once with just the pose freshly read and once with the world values
    // read after it, so neither kind of reading can hide a missed mark on the other.
    for (bool worldReadLast : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (worldReadLast ? ", world values read last" : ", pose read last"));
            // Puts mid back under root first, as some cases leave it elsewhere, then sets its
            // local values, so each case starts from the same chain.
            mid->transform().SetParent(&root->transform(), false);
            root->transform().SetPosition({});
            mid->transform().SetLocalPosition({0, 0, 1});
            mid->transform().SetLocalRotation({});
            mid->transform().SetLocalScale({1, 1, 1});
            leaf->transform().SetLocalRotation({});
            // Fills the kept pose, so that the change has something to make out of date.
            leaf->transform().worldPose();
            if (worldReadLast) leaf->transform().position();
            c.change();
            EXPECT_TRUE(same(leaf->transform().worldPose(), fresh(*leaf)));
            EXPECT_TRUE(same(WorldPose(*mid), fresh(*mid)));
        }
    }
}

// ---------------------------------------------------------------- a collider's body

class BodyCacheTest : public test_support::WorldTest {
  protected:
    GameObject* body = GameObject::Create("body");
    GameObject* part = GameObject::Create("part", body);
    // The collider sits on the child while bodies are mostly added to the parent, so its body has
    // to be found by looking up the hierarchy.
    SphereCollider* collider = part->AddComponent<SphereCollider>();
};

TEST_F(BodyCacheTest, FollowsBodiesComingGoingAndTheHierarchy) {
    // Asking now lets the answer "no body" be remembered, which the Rigidbody added next has to
    // undo.
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* rb = body->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), rb);
    // A disabled body counts as absent, though the component is still there.
    rb->SetEnabled(false);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    rb->SetEnabled(true);
    EXPECT_EQ(collider->attachedRigidbody(), rb);
    auto* own = part->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), own) << "the nearest body wins";
    // With the nearer body gone, the collider falls back to the one on its parent.
    DestroyImmediate(own);
    EXPECT_EQ(collider->attachedRigidbody(), rb);
    part->transform().SetParent(nullptr);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    part->transform().SetParent(&body->transform());
    EXPECT_EQ(collider->attachedRigidbody(), rb);
    // Off and on again with no question in between; the collider must still end up with the same
    // body.
    body->SetActive(false);
    body->SetActive(true);
    EXPECT_EQ(collider->attachedRigidbody(), rb);
    DestroyImmediate(rb);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

TEST_F(BodyCacheTest, ContactsFollowTheBodyAfterReparenting) {
    body->AddComponent<Rigidbody>();
    // The gate's box and the part's sphere both sit at the origin, so they overlap throughout.
    // Whether that counts as a contact depends on the bodies they belong to.
    auto* gate = GameObject::Create("gate", body)->AddComponent<BoxCollider>();
    gate->isTrigger = true;
    Step();
    EXPECT_EQ(world.physics().contactCount(), 0u) << "one body: no contact with itself";
    // Leaving the parent does not move the gate, so the contact appears purely because the gate no
    // longer shares the body.
    gate->transform().SetParent(nullptr);
    Step();
    EXPECT_EQ(world.physics().contactCount(), 1u);
    // Back under the body, the pair must be dropped again, which shows that contacts follow the
    // present hierarchy and not the one in which they began.
    gate->transform().SetParent(&body->transform());
    Step();
    EXPECT_EQ(world.physics().contactCount(), 0u);
}

}  // namespace
