/*
 * Checks that FillFrameView turns a world into flat lists of what to draw: the camera, items,
 * particle systems and widgets. The fixture builds a small scene, and the tests change it, fill
 * one reused view and read the lists back. Material values sit in one array shared by the items,
 * so an item has to be asked for together with its view.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/render/FrameView.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

// Compares with a tolerance, as the values have passed through rotation and scale in float.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class FrameViewTest : public ::testing::Test {
  protected:
    // A bent, coloured box on a turned, scaled parent; a second plain one; a camera behind them.
    void SetUp() override {
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->transform().SetPosition({0, 2, -10});

        parent = GameObject::Create("Parent");
        parent->transform().SetPosition({1, 0, 0});
        parent->transform().SetEulerAngles({0, 90, 0});
        // The scale puts the box two units from the parent instead of one, and the turn decides in
        // which direction. A matrix that left the parent out would therefore show.
        parent->transform().SetLocalScale({2, 2, 2});
        box = GameObject::Create("Box", parent);
        box->transform().SetLocalPosition({0, 0, 1});
        auto* v = box->AddComponent<Visual>();
        v->shape = PrimitiveShape::Capsule;
        v->size = {1, 2, 1};
        renderer = box->AddComponent<MeshRenderer>();
        auto bent = Material::Create("Bent");
        bent->SetFloat("_Turn", 0.25f);
        bent->SetColor(Color{0.5f, 0.25f, 1, 1});
        // Reaches the item as its texture field and not as a listed value: the test below counts
        // just _Turn and _Color.
        bent->SetMainTexture("stone");
        renderer->SetSharedMaterial(bent);

        plain = GameObject::Create("Plain");
        // Has no renderer, so its colour can come only from the Visual.
        plain->AddComponent<Visual>()->color = Color::Red();
    }

    // Searches by id, so the tests do not depend on the order of the items. Null means the object
    // is not drawn. The pointer leads into `view.items` and must not be kept over a refill.
    const FrameItem* ItemOf(const GameObject* go) const {
        for (const FrameItem& i : view.items)
            if (i.objectId == go->GetInstanceID()) return &i;
        return nullptr;
    }

    // Constructed before SetUp runs, which GameObject::Create relies on: it is handed no world and
    // uses the current one.
    World world;
    GameObject* parent = nullptr;
    GameObject* box = nullptr;
    GameObject* plain = nullptr;
    Renderer* renderer = nullptr;
    FrameView view;
};

TEST_F(FrameViewTest, ItemsCarryShapeWorldMatrixAndMaterialValues) {
    world.Step(1.0 / 60);
    FillFrameView(world, view);
    EXPECT_TRUE(view.camera.present);
    ExpectNear(view.camera.position, {0, 2, -10});
    EXPECT_EQ(view.frame, world.frameCount());
    ASSERT_EQ(view.items.size(), 2u);

    const FrameItem* item = ItemOf(box);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shape, PrimitiveShape::Capsule);
    ExpectNear(item->size, {1, 2, 1});
    // The matrix places the object where its transform says, parent's turn and scale included.
    ExpectNear(item->world.MultiplyPoint({}), box->transform().position());
    // The origin alone would prove only the position; a second point shows the turn and scale too.
    ExpectNear(item->world.MultiplyPoint({0, 0, 1}), box->transform().TransformPoint({0, 0, 1}));
    EXPECT_FLOAT_EQ(item->turn, 0.25f);
    EXPECT_EQ(item->color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(item->texture, "stone");
    ASSERT_EQ(item->valueCount, 2u);
    // valueCount bounds what may be read from here, so it is asserted first.
    const FrameMaterialValue* values = view.ValuesOf(*item);
    EXPECT_EQ(values[0].name, "_Turn");
    EXPECT_EQ(values[1].name, "_Color");
    EXPECT_TRUE(values[1].isColor);

    const FrameItem* other = ItemOf(plain);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->color, Color::Red()) << "no renderer: the visual's own colour";
    EXPECT_EQ(other->turn, 0);
    EXPECT_EQ(other->valueCount, 0u);
}

TEST_F(FrameViewTest, HiddenThingsAreLeftOutAndARefillStartsAfresh) {
    FillFrameView(world, view);
    ASSERT_EQ(view.items.size(), 2u);
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    };
    // Each case hides the same box in another way and then undoes it, so that the next one starts
    // from the full scene again.
    const Case cases[] = {
        {"inactive parent", [&] { parent->SetActive(false); }, [&] { parent->SetActive(true); }},
        {"disabled renderer", [&] { renderer->SetEnabled(false); }, [&] { renderer->SetEnabled(true); }},
        {"disabled visual", [&] { box->GetComponent<Visual>()->SetEnabled(false); },
         [&] { box->GetComponent<Visual>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide();
        // Filled without a Step() in between: the change must show at once.
        FillFrameView(world, view);
        EXPECT_EQ(view.items.size(), 1u);
        EXPECT_EQ(ItemOf(box), nullptr);
        c.show();
        FillFrameView(world, view);
        EXPECT_EQ(view.items.size(), 2u);
        // Both values belong to the box. If a fill added to the last one, the first case would
        // already end with 4: 2 from the opening fill and 2 from this one.
        EXPECT_EQ(view.values.size(), 2u) << "values of the last fill only";
    }
}

TEST_F(FrameViewTest, ParticlesAndWidgetsComeInDrawingOrder) {
    auto* fx = GameObject::Create("Sparks", parent)->AddComponent<ParticleSystem>();
    fx->loop = true;
    fx->Play();
    // In the world but not playing, so that the single particle entry below proves something.
    GameObject::Create("Idle")->AddComponent<ParticleSystem>()->Stop();

    // The canvas with the higher order is made first. Creation order and drawing order differ, and
    // only sorting can give the expected result.
    GameObject* top = Ui::CreateObject("Top");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    auto* topImage = Ui::CreateObject("Badge", top)->AddComponent<Image>();
    GameObject* back = Ui::CreateObject("Back");
    back->AddComponent<Canvas>()->sortingOrder = 0;
    auto* backImage = Ui::CreateObject("Panel", back)->AddComponent<Image>();

    world.Step(1.0 / 60);
    FillFrameView(world, view);
    ASSERT_EQ(view.particles.size(), 1u) << "stopped systems draw nothing";
    EXPECT_EQ(view.particles[0].system, fx);
    EXPECT_TRUE(view.particles[0].loop);
    ExpectNear(view.particles[0].position, parent->transform().position());
    ASSERT_EQ(view.widgets.size(), 2u);
    EXPECT_EQ(view.widgets[0].graphic, backImage) << "lower sorting order first";
    EXPECT_EQ(view.widgets[1].graphic, topImage);
}

}  // namespace
