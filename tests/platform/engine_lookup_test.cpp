// Lookups by component type through the class table: bases, interfaces beside Component (whose
// part sits at an offset inside the object), several classes on one object, removed components.
#include <gtest/gtest.h>

#include <algorithm>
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
// The three doubles push the Component part away from the start of Barrel, so a lookup that reuses
// a pointer without adjusting it lands in the wrong part.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
// Component is not the first base here, so even a Component* is not the object's address.
struct Barrel : Padding, Component, Hittable {
    // Adds 10 where Target adds 1, so a call that reached the wrong object would show in the sum.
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
        // A miss is asked for twice as well, so the table has to give the same empty answer as the
        // cast.
        EXPECT_EQ(go->GetComponent<Knight>(), nullptr);
        EXPECT_EQ(go->GetComponent<Target>(), target);
        EXPECT_EQ(go->GetComponent<Barrel>(), barrel);
        // All three components match Component, and the one added first wins.
        EXPECT_EQ(go->GetComponent<Component>(), archer);
        auto hittable = go->GetComponents<Hittable>();
        ASSERT_EQ(hittable.size(), 2u);
        EXPECT_EQ(hittable[0], static_cast<Hittable*>(target));
        EXPECT_EQ(hittable[1], static_cast<Hittable*>(barrel));
        // Calling through the pointers exercises the offsets. Each object keeps its own counter
        // between rounds, so the first sum is 1 + 10 and the second 2 + 20.
        EXPECT_EQ(hittable[0]->Hit() + hittable[1]->Hit(), round == 0 ? 1 + 10 : 2 + 20);
        EXPECT_EQ(go->GetComponent<Padding>(), static_cast<Padding*>(barrel));
        // Goes through Component on purpose: Hittable is a sibling base, so the cast must find the
        // whole Barrel first and then move to the other part.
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
    // The search begins at the object itself, so child's own Knight is found ahead of the one on
    // root.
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

// Scene-wide lookups read lists kept per class; whatever takes a component out of the answer or
// puts it back must reach them. The expected answer is worked out from the test's own record of
// what it added, in the order it added it.
struct LookupScene {
    // Raw pointers, which dangle once a case destroys objects; after apply the test reads added
    // instead, whose references turn empty.
    std::vector<GameObject*> objects;
    std::vector<Ref<Component>> added;  // in the order of adding
    GameObject* hidden = nullptr;       // a switched-off holder
};
template <class Fn>
void EveryNth(LookupScene& s, size_t step, Fn fn) {
    for (size_t i = 0; i < s.objects.size(); i += step) fn(*s.objects[i]);
}

TEST(ComponentLookupTest, SceneLookupsFollowDestroyingSwitchingOffAndMoving) {
    using Scene = LookupScene;
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture; whatever a case needs has
        // to come through the world or the scene.
        void (*apply)(World&, Scene&);
    };
    const Case cases[] = {
        {"destroyed at the end of the frame",
         [](World& w, Scene& s) {
             // Classes are dealt out by index modulo 3, so a step of 3 from index 0 removes
             // exactly the 200 Archers and leaves the Knights to answer for Unit.
             EveryNth(s, 3, [](GameObject& go) { Destroy(&go); });
             w.Step(0.02);
         }},
        {"destroyed at once",
         [](World&, Scene& s) { EveryNth(s, 3, [](GameObject& go) { DestroyImmediate(&go); }); }},
        {"most destroyed, so the lists close their gaps",
         [](World& w, Scene& s) {
             // Keeps 120 of the 600 objects, 40 of each class, so the Unit answer shrinks from 400
             // to 80 while its order must hold.
             for (size_t i = 0; i < s.objects.size(); ++i)
                 if (i % 5 != 0) Destroy(s.objects[i]);
             w.Step(0.02);
         }},
        {"components removed from live objects",
         [](World& w, Scene& s) {
             // Of the 300 objects visited, 100 hold a Target, which is no Unit, hence the null
             // check; the other 200 lose their component and live on.
             EveryNth(s, 2, [](GameObject& go) {
                 if (auto* u = go.GetComponent<Unit>()) Destroy(u);
             });
             w.Step(0.02);
         }},
        {"switched off",
         [](World&, Scene& s) { EveryNth(s, 4, [](GameObject& go) { go.SetActive(false); }); }},
        {"moved under a switched-off parent",
         [](World&, Scene& s) {
             GameObject* hidden = s.hidden;
             for (size_t i = 0; i < s.objects.size(); i += 5)
                 s.objects[i]->transform().SetParent(&hidden->transform());
         }},
        {"moved there and back",
         [](World& w, Scene& s) {
             GameObject* hidden = s.hidden;
             for (size_t i = 0; i < s.objects.size(); i += 5)
                 s.objects[i]->transform().SetParent(&hidden->transform());
             // A frame passes with the objects hidden, then half of them return: indexes 0, 10, 20
             // and so on come back, while 5, 15, 25 and so on stay.
             w.Step(0.02);
             for (size_t i = 0; i < s.objects.size(); i += 10) s.objects[i]->transform().SetParent(nullptr);
         }},
        {"added later to early objects",
         [](World& w, Scene& s) {
             // These Archers sit on the earliest objects but are added last, so they belong at the
             // end of the answer: the order is that of adding, not of the objects.
             for (size_t i = 0; i < 30; ++i) s.added.emplace_back(s.objects[i]->AddComponent<Archer>());
             EveryNth(s, 7, [](GameObject& go) { DestroyImmediate(&go); });
             w.Step(0.02);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Scene scene;
        scene.hidden = GameObject::Create("Hidden");
        scene.hidden->SetActive(false);
        for (int i = 0; i < 600; ++i) {
            GameObject* go = GameObject::Create("Go" + std::to_string(i));
            scene.objects.push_back(go);
            switch (i % 3) {
                case 0:
                    scene.added.emplace_back(go->AddComponent<Archer>());
                    break;
                case 1:
                    scene.added.emplace_back(go->AddComponent<Target>());
                    break;
                default:
                    scene.added.emplace_back(go->AddComponent<Knight>());
                    break;
            }
        }
        c.apply(world, scene);

        std::vector<Unit*> active, all;
        // A dead reference yields null and dynamic_cast passes null through, so freed components
        // drop out; the isDestroyed test drops a component that is marked but can still be
        // reached.
        for (const Ref<Component>& r : scene.added)
            if (auto* u = dynamic_cast<Unit*>(r.Get()); u && !u->isDestroyed()) {
                all.push_back(u);
                if (u->gameObject().activeInHierarchy()) active.push_back(u);
            }
        // The front() calls below need an element, and active is a subset of all, so this covers
        // both. It also keeps two empty lists from passing as a match.
        ASSERT_FALSE(active.empty());
        EXPECT_EQ(FindObjectsOfType<Unit>(), active);
        EXPECT_EQ(FindObjectsOfType<Unit>(true), all);
        EXPECT_EQ(FindObjectOfType<Unit>(), active.front());
        EXPECT_EQ(FindObjectOfType<Unit>(true), all.front());
        // Targets are compared by count alone. With every fourth object switched off, 50 of the
        // 200 are inactive and 150 remain.
        EXPECT_EQ(FindObjectsOfType<Target>().size(),
                  static_cast<size_t>(
                      std::count_if(scene.added.begin(), scene.added.end(), [](const Ref<Component>& r) {
                          auto* t = dynamic_cast<Target*>(r.Get());
                          return t && !t->isDestroyed() && t->gameObject().activeInHierarchy();
                      })));
    }
}

}  // namespace
