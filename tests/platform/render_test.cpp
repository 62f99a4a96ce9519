/*
 * Checks how materials keep named properties, how a renderer moves from shared materials to its
 * own, and how particle systems play. An edit to a shared material shows on each renderer using it
 * until a renderer is asked for its own; that copy then takes the shared one's place in the slot.
 * The particle test is one long sequence in which each expectation builds on the steps before it,
 * with play, pause and stop passing between parent and child.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

TEST(MaterialTest, PropertiesByNameWithEmptyDefaults) {
    auto m = Material::Create("Road");
    EXPECT_FALSE(m->HasProperty("_Turn"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Turn"), 0);
    EXPECT_EQ(m->GetColor("_Color"), Color::Clear());
    EXPECT_EQ(m->GetTexture("_MainTex"), "");

    m->SetFloat("_Turn", -0.25f);
    // Setters without a name write to ordinary named properties: the checks below find the colour
    // under "_Color" and the texture under "_MainTex".
    m->SetColor(Color::Red());
    m->SetMainTexture("lava");
    m->SetFloat("_Turn", 0.2f);
    EXPECT_TRUE(m->HasProperty("_Turn"));
    EXPECT_TRUE(m->HasProperty("_Color"));
    EXPECT_TRUE(m->HasProperty("_MainTex"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Turn"), 0.2f);
    EXPECT_EQ(m->color(), Color::Red());
    EXPECT_EQ(m->mainTexture(), "lava");
    EXPECT_FLOAT_EQ(m->GetFloat("_Color"), 0) << "a colour is not a float";
}

TEST(MaterialTest, InstanceIsAnIndependentCopy) {
    auto m = Material::Create("Tile");
    m->SetColor(Color::White());
    // Taken before the copy is made, so the checks show that neither copying nor editing the copy
    // counts as a change to the original.
    uint64_t before = m->version();
    auto copy = m->Instantiate();
    EXPECT_EQ(copy->name(), "Tile (Instance)");
    EXPECT_EQ(copy->color(), Color::White());
    copy->SetColor(Color::Green());
    EXPECT_EQ(m->color(), Color::White());
    EXPECT_EQ(m->version(), before);
    EXPECT_GT(copy->version(), before);
}

class RenderTest : public test_support::WorldTest {
  protected:
    // Each step is 0.1 seconds, which the particle times below are counted in.
    RenderTest() : WorldTest(0.1) {}
};

TEST_F(RenderTest, RendererCopiesSharedMaterialOnlyWhenAskedForItsOwn) {
    auto shared = Material::Create("Gate");
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    EXPECT_EQ(a->material(), nullptr);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    a->sharedMaterial()->SetFloat("_Turn", 1);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Turn"), 1) << "shared means shared";

    // The first call makes the copy and keeps it; later calls return that same copy, and
    // sharedMaterial() now returns it too.
    MaterialPtr own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "copied once";
    EXPECT_EQ(a->sharedMaterial(), own);
    own->SetColor(Color::Red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Clear());

    a->SetSharedMaterial(shared);  // back to the shared one; asking again copies again
    EXPECT_NE(a->material(), own);

    auto mine = Material::Create("Mine");
    b->SetMaterial(mine);
    EXPECT_EQ(b->material(), mine) << "an assigned own material is used as is";
}

TEST_F(RenderTest, RendererMaterialListCopiesEverySlot) {
    auto side = Material::Create("side");
    auto top = Material::Create("top");
    auto* r = GameObject::Create("platform")->AddComponent<MeshRenderer>();
    // The empty slot must stay in the list as null, or the materials after it would move to other
    // indices.
    r->SetSharedMaterials({side, nullptr, top});
    auto own = r->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], side);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_EQ(own[2]->name(), "top (Instance)");
    EXPECT_EQ(r->materials(), own);
    EXPECT_EQ(r->sharedMaterials(), own);
}

TEST_F(RenderTest, ParticleEffectPlaysForItsDuration) {
    GameObject* go = GameObject::Create("fx");
    // Switched off before the component is added, so playing on awake waits until the duration is
    // set.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    auto* child = GameObject::Create("sparks", go)->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    child->loop = true;
    child->duration = 0.2f;

    go->SetActive(true);  // plays on being switched on, only itself
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    ps->Play();  // carries on, still counted; reaches the child
    EXPECT_EQ(ps->playCount(), 2);
    EXPECT_EQ(child->playCount(), 1);

    // Four steps reach 0.4 of the 0.5 seconds; the fifth ends the parent. The child, 0.2 long, has
    // started over by then.
    Step(4);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0.4f, 1e-4);
    Step();
    EXPECT_TRUE(ps->isStopped()) << "a one-shot effect ends after its duration";
    EXPECT_TRUE(child->isPlaying()) << "a looping one goes on";

    child->Pause();
    Step();
    EXPECT_TRUE(child->isPaused());
    // Stopping the parent reaches the child even while it is paused, and puts its time back to 0.
    ps->Stop();
    EXPECT_TRUE(child->isStopped());
    EXPECT_EQ(child->stopCount(), 1);
    EXPECT_FLOAT_EQ(child->time(), 0);

    Step(3);  // nothing playing for a while
    child->Play(false);
    Step();
    EXPECT_TRUE(child->isPlaying()) << "an effect that sat idle plays again";
    EXPECT_NEAR(child->time(), 0.1f, 1e-4);
}

}  // namespace
