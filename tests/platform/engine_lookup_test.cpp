// Lookups by component type through the class table: bases, interfaces beside Component (whose
// part sits at an offset inside the object), several classes on one object, removed components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace platform;

namespace {

struct Unit : Component {
    int hp = 1;
};
struct Archer : Unit {};
struct Knight : Unit {};

// An interface that is not a Component: casting to it moves the pointer.
struct Hittable {
    virtual ~Hittable() = default;
    virtual int Hit() = 0;
    int hits = 0;
};
struct Target : Component, Hittable {
    int Hit() override { return ++hits; }
};
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
// Component is not the first base here, so even a Component* is not the object's address.
struct Barrel : Padding, Component, Hittable {
    int Hit() override { return hits += 10; }
};

TEST(ComponentLookupTest, FindsTheClassItsBasesAndItsInterfaces) {
    World world;
    auto* go = GameObject::Create("Go");
    auto* archer = go->AddComponent<Archer>();
    auto* target = go->AddComponent<Target>();
    auto* barrel = go->AddComponent<Barrel>();
    // Ask twice: the first answer comes from dynamic_cast, the second from the table.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go->GetComponent<Archer>(), archer);
        EXPECT_EQ(go->GetComponent<Unit>(), archer);
        EXPECT_EQ(go->GetComponent<Knight>(), nullptr);
        EXPECT_EQ(go->GetComponent<Target>(), target);
        EXPECT_EQ(go->GetComponent<Barrel>(), barrel);
        EXPECT_EQ(go->GetComponent<Component>(), archer);
        auto hittable = go->GetComponents<Hittable>();
        ASSERT_EQ(hittable.size(), 2u);
        EXPECT_EQ(hittable[0], static_cast<Hittable*>(target));
        EXPECT_EQ(hittable[1], static_cast<Hittable*>(barrel));
        EXPECT_EQ(hittable[0]->Hit() + hittable[1]->Hit(), round == 0 ? 1 + 10 : 2 + 20);
        EXPECT_EQ(go->GetComponent<Padding>(), static_cast<Padding*>(barrel));
        const Component* c = barrel;
        EXPECT_EQ(ComponentCast<Hittable>(c), static_cast<const Hittable*>(barrel));
        EXPECT_EQ(ComponentCast<Unit>(c), nullptr);
    }
}

TEST(ComponentLookupTest, SceneAndTreeLookupsSeeDerivedClassesInOrder) {
    World world;
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root);
    auto* knight = root->AddComponent<Knight>();
    auto* archer = child->AddComponent<Archer>();
    auto* other = child->AddComponent<Knight>();
    EXPECT_EQ(FindObjectsOfType<Unit>(), (std::vector<Unit*>{knight, archer, other}));
    EXPECT_EQ(FindObjectsOfType<Knight>(), (std::vector<Knight*>{knight, other}));
    EXPECT_EQ(FindObjectOfType<Archer>(), archer);
    EXPECT_EQ(root->GetComponentsInChildren<Unit>(), (std::vector<Unit*>{knight, archer, other}));
    EXPECT_EQ(child->GetComponentInParent<Knight>(), other);
    EXPECT_EQ(root->GetComponentInChildren<Archer>(), archer);
}

TEST(ComponentLookupTest, RemovedComponentsAreSkipped) {
    World world;
    auto* go = GameObject::Create("Go");
    auto* first = go->AddComponent<Archer>();
    auto* second = go->AddComponent<Knight>();
    DestroyImmediate(first);
    EXPECT_EQ(go->GetComponent<Unit>(), second);
    EXPECT_EQ(go->GetComponent<Archer>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Unit>(), (std::vector<Unit*>{second}));
    Destroy(second);
    world.Step(0.02);
    EXPECT_EQ(go->GetComponent<Unit>(), nullptr);
}

}  // namespace
