/*
 * Steps a small engine world frame by frame and checks which component callbacks run, in what
 * order, and what lookups, references and transforms report afterwards. A recording component
 * appends id:callback lines to a vector that the fixture publishes through a global pointer while
 * a test runs; a test acts on objects, steps the world, then takes the lines gathered since the
 * last take. Timing matters throughout: some callbacks run inside the call that causes them, while
 * others wait for a step, as plain destruction does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// Null outside a running test, and Note then drops the line. The log belongs to the derived
// fixture, so it is gone before the base fixture's members are; a callback fired that late must
// not find a pointer to it.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
  public:
    // On an active object Awake runs inside AddComponent, before the caller can set this, so those
    // lines carry the default. A template recipe can set it in time, as nothing has woken yet.
    std::string id = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (g_log) g_log->push_back(id + ":" + what);
    }
};

class LifecycleTest : public test_support::WorldTest {
  protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, CallbacksRunInEngineOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Lines{"r:Awake", "r:OnEnable"}));
    world.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"r:Start", "r:Update", "r:LateUpdate"}));
    world.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"r:Update", "r:LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"r:OnDisable"}));
    world.Step(0.016);
    EXPECT_TRUE(Take().empty());
    // Switching back on calls OnEnable again, but Awake and Start have already run and do not
    // repeat.
    go->SetActive(true);
    world.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"r:OnEnable", "r:Update", "r:LateUpdate"}));
    Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destroy waits for the end of the frame";
    world.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationThroughItsParent) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"r:Awake", "r:OnEnable"}));
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"r:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartOrUpdate) {
    auto* go = GameObject::Create("a");
    // Switched off first so that SetEnabled(false) comes before waking; on an active object
    // AddComponent would already have logged OnEnable.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    world.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"r:Awake"}));
    r->SetEnabled(true);
    world.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateRecipeRunsBeforeAwake) {
    struct Tuned : Component {
        int speed = 0;
        // Tells the outcomes apart: -1 means Awake did not run, 0 that it ran before the recipe
        // set speed, 7 that it ran after.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = speed; }
    };
    Template t("Soldier", [](GameObject& root) {
        root.AddComponent<Tuned>()->speed = 7;
        GameObject::Create("Body", &root)->AddComponent<Recorder>()->id = "body";
    });
    auto* a = Instantiate(t, Vec3{1, 0, 2}, Quat{});
    auto* b = Instantiate(t);
    EXPECT_EQ(a->GetComponent<Tuned>()->seenInAwake, 7);
    EXPECT_EQ(a->name(), b->name()) << "copies of one template share the name";
    EXPECT_EQ(a->transform().position(), (Vec3{1, 0, 2}));
    EXPECT_NE(a->GetComponentInChildren<Recorder>(), nullptr);
    // The recipe runs afresh for each copy, so two bodies report, and the first is awake and
    // enabled before the second wakes.
    EXPECT_EQ(Take(), (Lines{"body:Awake", "body:OnEnable", "body:Awake", "body:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectsAndComponentsReadAsEmpty) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("b", go);
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> goRef(go), childRef(child);
    Ref<Recorder> rRef(r);
    Ref<Component> asBase = rRef;
    Destroy(go);
    EXPECT_TRUE(goRef) << "still there until the end of the frame";
    world.Step(0.016);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(rRef.Get(), nullptr);
    // A new object reusing the slot does not revive the old reference.
    auto* fresh = GameObject::Create("c");
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    // Alive after 49 steps and gone after the 50th puts one step at about 1/50 s, or 0.02 s.
    Destroy(go, 1.0f);
    Step(49);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    auto* frozen = GameObject::Create("b");
    Ref<GameObject> frozenRef(frozen);
    Destroy(frozen, 0.5f);
    world.SetTimeScale(0);
    // At about 0.02 s a step this would be 2 s, four times the delay, if frozen frames counted.
    // The 26 steps afterwards give 0.52 s, just past the 0.5 s asked for.
    Step(100);
    EXPECT_TRUE(frozenRef) << "time scale 0 holds delayed destruction";
    world.SetTimeScale(1);
    Step(26);
    EXPECT_FALSE(frozenRef);
}

TEST_F(LifecycleTest, DestroyComponentOnlyKeepsObject) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Take();
    Destroy(r);
    world.Step(0.016);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(go));
    auto lines = Take();
    EXPECT_EQ(lines.back(), "r:OnDestroy");
}

TEST_F(LifecycleTest, ComponentCreatedInStartStartsSameFrame) {
    struct Spawner : Component {
        void Start() override {
            // The template is a temporary that ends with this statement; the copy made from it
            // lives on and is started and updated in the frame already under way.
            Instantiate(Template("spawned", [](GameObject& g) { g.AddComponent<Recorder>()->id = "s"; }));
        }
    };
    GameObject::Create("a")->AddComponent<Spawner>();
    world.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(LifecycleTest, SetParentKeepsWorldPositionOrNot) {
    auto* a = GameObject::Create("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    auto* b = GameObject::Create("b");
    b->transform().SetPosition({10, 0, 5});
    // Keeping the world position makes the local one absorb the difference: b is (0, 0, 5) away
    // from a, which a's yaw of 90 turns into local (-5, 0, 0).
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(b->transform().position().z, 5, 1e-4);
    EXPECT_NEAR(b->transform().localPosition().x, -5, 1e-4) << "yaw 90 maps local -x onto world +z";
    auto* c = GameObject::Create("c");
    c->transform().SetLocalPosition({0, 0, 1});
    // With false the local (0, 0, 1) is kept instead. Under yaw 90 local +z points along world +x,
    // so c lands at x = 10 + 1 = 11.
    c->transform().SetParent(&a->transform(), false);
    EXPECT_NEAR(c->transform().position().x, 11, 1e-4);
    EXPECT_EQ(a->transform().childCount(), 2);
    EXPECT_EQ(a->transform().Find("c"), &c->transform());
    // A parent cannot move under its own child.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(LifecycleTest, FindHelpers) {
    struct Marker : Component {};
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root);
    auto* leaf = GameObject::Create("Leaf", mid);
    leaf->SetTag("Player");
    root->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
    EXPECT_EQ(FindObjectOfType<Marker>(), root->GetComponent<Marker>());
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr) << "lookups see active objects only";
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    LayerMask::SetLayerName(9, "Steer");
    auto m = LayerMask::GetMask({"UI", "Steer"});
    // A mask holds one bit per layer number: 32 for layer 5 plus 512 for layer 9 gives 544.
    EXPECT_EQ(m.value, (1u << 5) | (1u << 9));
    EXPECT_TRUE(m.Contains(9));
    EXPECT_FALSE(m.Contains(0));
}

}  // namespace
