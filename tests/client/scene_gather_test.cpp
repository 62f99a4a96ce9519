// What the client draws of a scene: shapes with their renderer's colour and bend, shadows under
// characters, world-space texts as boxes, particles only while an effect plays, nothing hidden.
#include <gtest/gtest.h>

#include "client/render/SceneGather.h"
#include "platform/engine/Engine.h"
#include "platform/render/FrameView.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"
#include "tests/support/world_fixture.h"

using namespace platform;
using client::SceneFrame;

namespace {

class GatherFixture : public test_support::WorldTest {
  protected:
    GatherFixture() : WorldTest(0.025) {}
    GameObject* Shape(const char* name, PrimitiveShape shape, Vec3 at, MaterialPtr material = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetLocalPosition(at);
        auto* v = go->AddComponent<Visual>();
        v->shape = shape;
        v->size = {0.4f, 1, 0.4f};
        v->color = {0.1f, 0.9f, 0.1f, 1};
        if (material) go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }
    SceneFrame Gather() {
        SceneFrame f;
        FillFrameView(world, view);
        client::BuildSceneFrame(view, &world, f);
        return f;
    }
    FrameView view;
};

TEST_F(GatherFixture, ShapesTakeTheirMaterialAndHiddenOnesAreLeftOut) {
    auto road = Material::Create("Road");
    road->SetColor({0.8f, 0.8f, 0.7f, 1});
    road->SetFloat("_Turn", 0.2f);
    Shape("Road", PrimitiveShape::Box, {0, 0, 5}, road);
    Shape("Soldier", PrimitiveShape::Capsule, {1, 0, 2});  // no renderer: the Visual's own colour
    Shape("Off", PrimitiveShape::Box, {}, road)->SetActive(false);
    Shape("Hidden", PrimitiveShape::Box, {}, road)->GetComponent<MeshRenderer>()->SetEnabled(false);
    auto clear = Material::Create("Clear");
    clear->SetColor({1, 1, 1, 0});
    Shape("Invisible", PrimitiveShape::Box, {}, clear);

    const SceneFrame f = Gather();
    ASSERT_EQ(f.shapes.size(), 2u);
    EXPECT_EQ(f.shapes[0].color, (Color{0.8f, 0.8f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(f.shapes[0].turn, 0.2f);
    EXPECT_FLOAT_EQ(f.shapes[0].world.at(2, 3), 5);
    EXPECT_EQ(f.shapes[1].color, (Color{0.1f, 0.9f, 0.1f, 1}));
    EXPECT_NEAR(f.shapes[1].capsuleRatio, 2.5f, 1e-4f);
    // Only the capsule (a character) casts a blob shadow, at its feet.
    ASSERT_EQ(f.shadows.size(), 1u);
    EXPECT_NEAR(f.shadows[0].position.x, 1, 1e-4f);
    EXPECT_NEAR(f.shadows[0].position.y, -0.48f, 1e-3f);
}

// A model placed under a widget stands on the screen and is drawn with the widgets; in the world
// it would be a giant at the origin.
TEST_F(GatherFixture, ModelsStandingOnAScreenAreLeftOutOfTheWorld) {
    GameObject* canvas = Ui::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* slot = Ui::CreateObject("Slot", canvas);
    GameObject* hero = Shape("Hero", PrimitiveShape::Capsule, {0, -107, 43});
    hero->transform().SetParent(&slot->transform(), false);
    hero->transform().SetLocalScale({120, 120, 100});
    Shape("Soldier", PrimitiveShape::Capsule, {1, 0, 2});

    const SceneFrame f = Gather();
    ASSERT_EQ(f.shapes.size(), 1u);
    EXPECT_FLOAT_EQ(f.shapes[0].world.at(0, 3), 1);
    EXPECT_EQ(f.shadows.size(), 1u);
}

TEST_F(GatherFixture, WorldSpaceTextsBecomeBoxesSizedByTheirText) {
    GameObject* label = GameObject::Create("Label");
    label->transform().SetLocalPosition({2, 1.6f, 10});
    auto* text = label->AddComponent<Text>();
    text->text = "x2";
    text->fontSize = 64;
    GameObject* empty = GameObject::Create("Empty");
    empty->AddComponent<Text>();  // nothing to show

    const SceneFrame f = Gather();
    ASSERT_EQ(f.labels.size(), 1u);
    const auto& w = f.labels[0].world;
    EXPECT_FLOAT_EQ(w.at(0, 3), 2);
    EXPECT_FLOAT_EQ(w.at(1, 3), 1.6f);
    // Two characters are wider than one: width follows the text, height the font size.
    const float width = w.at(0, 0), height = w.at(1, 1);
    EXPECT_GT(width, 0);
    text->text = "+10";
    const SceneFrame longer = Gather();
    EXPECT_GT(longer.labels[0].world.at(0, 0), width);
    EXPECT_FLOAT_EQ(longer.labels[0].world.at(1, 1), height);
}

TEST_F(GatherFixture, ParticlesShowWhileAnEffectPlaysAndFadeOut) {
    GameObject* go = GameObject::Create("Fx");
    auto* fx = go->AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->duration = 1;
    fx->SetStartColor({1, 0.5f, 0, 1});
    fx->Stop();  // it played on waking
    EXPECT_TRUE(Gather().particles.empty()) << "stopped effects show nothing";

    fx->Play();
    world.Step(0.1);
    const SceneFrame early = Gather();
    ASSERT_FALSE(early.particles.empty());
    Step(30);  // 0.85 s in
    const SceneFrame late = Gather();
    ASSERT_FALSE(late.particles.empty());
    EXPECT_LT(late.particles[0].color.a, early.particles[0].color.a);
    const Vec3 start = early.particles[0].position, end = late.particles[0].position;
    EXPECT_GT((end - start).Length(), 0.5f) << "particles fly out";
    Step(10);
    EXPECT_TRUE(Gather().particles.empty()) << "a finished burst shows nothing";

    fx->loop = true;
    fx->Play();
    Step(200);
    EXPECT_FALSE(Gather().particles.empty()) << "a looping effect keeps emitting";
}

}  // namespace
