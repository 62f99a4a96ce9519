// Objects and components live in pooled memory: a destroyed one's block is the next one's, and
// a reference to the one that went must not follow its memory to the newcomer.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

class Marker : public Component {
  public:
    int id = 0;
};

// make runs twice per case with the same holder. Both calls must ask for the same size, or the
// second could not get the first one's block.
struct ReuseCase {
    const char* what;
    // Makes the thing that goes (under `holder` when it needs an object).
    std::function<Object*(GameObject& holder)> make;
    // Ends it: at the end of the frame, or at once.
    bool immediate;
};

class ObjectPoolReuseTest : public test_support::WorldTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(ObjectPoolReuseTest, ARefToTheOneThatWentStaysEmptyWhenItsMemoryIsReused) {
    const ReuseCase& c = GetParam();
    GameObject* holder = GameObject::Create("holder");
    Object* gone = c.make(*holder);
    // The reference is taken while the object lives, so it holds the handle that must later stop
    // resolving.
    const Ref<Object> old(gone);
    if (c.immediate) {
        DestroyImmediate(gone);
    } else {
        Destroy(gone);
        // Destroy takes effect when a frame ends, so a step has to pass before the block is free.
        Step();
    }
    ASSERT_FALSE(old);

    Object* fresh = c.make(*holder);
    // gone is compared as an address and not dereferenced, since its object no longer exists.
    EXPECT_EQ(fresh, gone) << "the same block was handed out again";
    // The address is the same, so the handle is what tells the two objects apart.
    EXPECT_NE(fresh->GetHandle(), old.GetHandle());
    EXPECT_FALSE(old) << "the old reference does not see the newcomer";
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(Ref<Object>(fresh).Get(), fresh);
    // Another frame shows that nothing left from the first destruction reaches the newcomer at the
    // same address.
    Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<Object>(fresh));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjectPoolReuseTest,
    ::testing::Values(
        ReuseCase{"object", [](GameObject& h) -> Object* { return GameObject::Create("o", &h); }, false},
        ReuseCase{"object_now", [](GameObject& h) -> Object* { return GameObject::Create("o", &h); }, true},
        ReuseCase{"component", [](GameObject& h) -> Object* { return h.AddComponent<Marker>(); }, false},
        ReuseCase{"component_now", [](GameObject& h) -> Object* { return h.AddComponent<Marker>(); }, true},
        ReuseCase{"from_template",
                  [](GameObject& h) -> Object* {
                      // The instantiated object brings a Marker along, so two blocks are freed and
                      // taken again, and the object must still find its own.
                      return Instantiate(Template("t", [](GameObject& g) { g.AddComponent<Marker>(); }), &h);
                  },
                  false}),
    [](const ::testing::TestParamInfo<ReuseCase>& p) { return std::string(p.param.what); });

TEST(ObjectPoolTest, BlocksGoBackToTheirOwnSizeAndLargeOnesToTheHeap) {
    const size_t small = 48, other = 200, large = ObjectPool::kLargest + 1;
    void* a = ObjectPool::Allocate(small);
    // Blocks left by earlier tests may be in the pool, so the checks compare counts before and
    // after and do not expect fixed numbers.
    const size_t before = ObjectPool::FreeBlocks(small), otherBefore = ObjectPool::FreeBlocks(other);
    ObjectPool::Release(a, small);
    EXPECT_EQ(ObjectPool::FreeBlocks(small), before + 1);
    EXPECT_EQ(ObjectPool::FreeBlocks(other), otherBefore);
    // 48 and 40 bytes share a size class, so the block just released is handed out again.
    EXPECT_EQ(ObjectPool::Allocate(small - 8), a) << "a size of the same class takes the block back";

    void* big = ObjectPool::Allocate(large);
    ASSERT_NE(big, nullptr);
    ObjectPool::Release(big, large);
    // One byte above kLargest bypasses the free lists, so releasing it leaves nothing to count.
    EXPECT_EQ(ObjectPool::FreeBlocks(large), 0u);
    // The block was taken again as 40 bytes and is returned as 48, which works because both fall
    // in one class.
    ObjectPool::Release(a, small);
}

}  // namespace
