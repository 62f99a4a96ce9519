/*
 * Compares the ways a component can become the shared instance of its type, through the singleton
 * base classes and through the SharedInstance functions. They differ in whether the first or the
 * newest wins, whether the loser is destroyed, and whether the winner survives a scene load. The
 * fixture boots an empty scene and can load a second one. Destruction waits for the end of the
 * frame, so the tests run a Step before they check that an object is gone.
 */
#include <gtest/gtest.h>

#include "core/SharedInstance.h"
#include "core/Singleton.h"
#include "platform/engine/Engine.h"
#include "tests/support/world_fixture.h"

using namespace platform;
using ZRSDK::Singleton::QSDK_PersistentHumbleSingleton;
using ZRSDK::Singleton::QSDK_PersistentSingleton;
using ZRSDK::Singleton::QSDK_Singleton;

namespace {

struct Newest : QSDK_Singleton<Newest> {};
// Counts its Awake calls, to show that a duplicate's own start-up code runs even though the
// duplicate is about to go.
struct Keeper : QSDK_PersistentSingleton<Keeper> {
    int awakeCount = 0;
    void Awake() override {
        // An override replaces the base's Awake, so the base has to be called here to do its part.
        QSDK_PersistentSingleton::Awake();
        ++awakeCount;
    }
};
struct Humble : QSDK_PersistentHumbleSingleton<Humble> {};

class SharedInstanceTest : public test_support::WorldTest {
  protected:
    SharedInstanceTest() {
        // Both scenes are built empty, so the components found in them are those a test made or
        // Instance created.
        world.sceneManager().Register(0, "First", [] {});
        world.sceneManager().Register(1, "Second", [] {});
        world.sceneManager().Boot(0);
    }
    template <class T>
    T* Make(const char* name) {
        // Awake has run by the time this returns: tests read what it set before any Step.
        return GameObject::Create(name)->AddComponent<T>();
    }
    void LoadSecondScene() {
        world.sceneManager().LoadScene(1);
        // The frame is run here so that callers come back with the load done.
        Step();
    }
};

TEST_F(SharedInstanceTest, InstanceFindsAComponentAlreadyInTheScene) {
    Keeper* k = Make<Keeper>("keeper");
    EXPECT_EQ(Keeper::Instance(), k);
}

TEST_F(SharedInstanceTest, InstanceCreatesOneWhenThereIsNone) {
    Humble* h = Humble::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->gameObject().name().find("Humble"), std::string::npos);
    // A second call has to return the same object instead of creating another.
    EXPECT_EQ(Humble::Instance(), h);
    EXPECT_EQ(FindObjectsOfType<Humble>().size(), 1u);
}

TEST_F(SharedInstanceTest, ADestroyedInstanceIsReplaced) {
    Newest* first = Newest::Instance();
    Destroy(&first->gameObject());
    Newest* second = Newest::Instance();  // the old one is going this frame
    EXPECT_NE(second, first);
    Step();
    // Asked again after the old object has gone, since its removal must not clear the reference to
    // its replacement.
    EXPECT_EQ(Newest::Instance(), second);
}

TEST_F(SharedInstanceTest, PlainSingletonTheNewestWinsAndOlderOnesStay) {
    Newest* a = Make<Newest>("a");
    Newest* b = Make<Newest>("b");
    Step();
    EXPECT_EQ(Newest::Instance(), b);
    // The Step above gave a pending destruction time to happen, so a reference that still resolves
    // shows the older component was left alone.
    EXPECT_EQ(Ref<Newest>(a).Get(), a);
}

TEST_F(SharedInstanceTest, PersistentTheFirstWinsAndSurvivesASceneLoad) {
    Keeper* first = Make<Keeper>("first");
    // Held through a Ref because the duplicate is destroyed in the next Step, when a plain pointer
    // would dangle.
    Ref<Keeper> second = Make<Keeper>("second");
    EXPECT_EQ(second->awakeCount, 1);  // the duplicate's own Awake still runs this frame
    Step();
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(Keeper::Instance(), first);

    LoadSecondScene();
    EXPECT_EQ(Keeper::Instance(), first);
    Make<Keeper>("in the new scene");
    Step();
    // The kept instance also beats a newcomer made after the scene load.
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SharedInstanceTest, HumbleTheNewestWinsAndTheOlderObjectGoes) {
    // The clock moves between the two creations so that their times differ: 1.0 for the first,
    // then 1.0 + 1.5 = 2.5 for the second.
    world.Step(1.0);
    Ref<Humble> early = Make<Humble>("early");
    EXPECT_FLOAT_EQ(early->InitializationTime, 1.0f);
    world.Step(1.5);
    Ref<Humble> late = Make<Humble>("late");
    EXPECT_FLOAT_EQ(late->InitializationTime, 2.5f);
    Step();
    EXPECT_TRUE(early.IsEmpty());
    EXPECT_EQ(Humble::Instance(), late.Get());

    LoadSecondScene();
    EXPECT_EQ(Humble::Instance(), late.Get());
}

struct Registered : Component {
    static inline Ref<Registered> instance;
    void Awake() override { SharedInstance::Register(instance, this); }
};
// RegisterFirst returns whether the caller became the instance, and won keeps that answer for the
// test.
struct FirstOnly : Component {
    static inline Ref<FirstOnly> instance;
    bool won = false;
    void Awake() override { won = SharedInstance::RegisterFirst(instance, this); }
};
struct FirstKept : Component {
    static inline Ref<FirstKept> instance;
    void Awake() override { SharedInstance::RegisterFirstKept(instance, this); }
};

TEST_F(SharedInstanceTest, RegisterTheLastCreatedWins) {
    Make<Registered>("a");
    Registered* b = Make<Registered>("b");
    Step();
    EXPECT_EQ(Registered::instance.Get(), b);
    // Losing the shared reference does not destroy the older component.
    EXPECT_EQ(FindObjectsOfType<Registered>().size(), 2u);
}

TEST_F(SharedInstanceTest, RegisterFirstRemovesTheDuplicateAtTheEndOfTheFrame) {
    FirstOnly* a = Make<FirstOnly>("a");
    Ref<FirstOnly> b = Make<FirstOnly>("b");
    EXPECT_TRUE(a->won);
    EXPECT_FALSE(b->won);
    // The loser stays valid for the rest of the frame, so its won field can still be read above.
    EXPECT_FALSE(b.IsEmpty());
    Step();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(FirstOnly::instance.Get(), a);

    // Once the first is gone the next one to wake takes over.
    Destroy(&a->gameObject());
    // The destruction has to finish before the next one wakes.
    Step();
    FirstOnly* c = Make<FirstOnly>("c");
    EXPECT_TRUE(c->won);
}

TEST_F(SharedInstanceTest, RegisterFirstKeptSurvivesASceneLoad) {
    FirstKept* a = Make<FirstKept>("a");
    // The load comes before the duplicate is made, so the first instance has to survive it to win
    // afterwards.
    LoadSecondScene();
    EXPECT_EQ(FirstKept::instance.Get(), a);
    Ref<FirstKept> b = Make<FirstKept>("b");
    Step();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(FirstKept::instance.Get(), a);
}

}  // namespace
