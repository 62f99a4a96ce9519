// Models that stand on a screen (a 3D object under a widget, as the new-hero card's hero): the
// painter puts them at the widget's pivot in canvas units, scales and moves them with the widget
// and the canvas, keeps their place in the drawing order and leaves hidden ones out.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "client/ui/draw/WidgetPainter.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"
#include "tests/support/world_fixture.h"

using namespace platform;
using clientui::DrawList;

namespace {

class ScreenModel : public test_support::WorldTest {
  protected:
    ScreenModel() {
        Device::SetScreenSize(720, 1280);
        canvas = Ui::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        card = Widget("Card", canvas, {100, 200}, {420, 560});
        card->AddComponent<Image>();
        GameObject* slot = Widget("Slot", card, {}, {});
        // Placed as the new-hero card places its hero.
        hero = GameObject::Create("Hero", slot);
        hero->transform().SetLocalPosition({0, -107, 43});
        hero->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        hero->transform().SetLocalScale({120, 120, 100});
        body = hero->AddComponent<Visual>();
        body->shape = PrimitiveShape::Capsule;
        body->size = {0.8f, 1.8f, 0.8f};
        body->center = {0, 0.9f, 0};
        body->color = {0.9f, 0.3f, 0.2f, 1};
        // A widget after the model in the tree lies on top of it.
        Widget("Badge", card, {0, 250}, {80, 40})->AddComponent<Image>();
    }
    ~ScreenModel() override { Device::SetScreenSize(720, 1280); }

    static GameObject* Widget(const char* name, GameObject* parent, Vec2 at, Vec2 size) {
        GameObject* go = Ui::CreateObject(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return go;
    }

    const DrawList& Paint() {
        clientui::WidgetPainter painter(look);
        painter.Paint(list);
        return list;
    }

    clientui::UiLook look;
    DrawList list;
    GameObject* canvas = nullptr;
    GameObject* card = nullptr;
    GameObject* hero = nullptr;
    Visual* body = nullptr;
};

Vec3 Axis(const Mat4& m, int column) {
    return {m.m[column * 4], m.m[column * 4 + 1], m.m[column * 4 + 2]};
}

TEST_F(ScreenModel, StandsAtTheWidgetsPivotScaledWithTheWidgetAndTheCanvas) {
    struct Case {
        int screenWidth, screenHeight;
        float cardScale;
        Vec3 centre;           // of the capsule, screen pixels (depth too)
        float width, height;   // of the capsule on the screen
    };
    // The card's pivot is at (460, 840) on a 720 x 1280 screen; the capsule's middle stands 107
    // units below it plus half its 216 units of height, 43 units behind the screen.
    const Case cases[] = {
        {720, 1280, 1, {460, 841, 43}, 96, 216},
        {720, 1280, 0.5f, {460, 840.5f, 21.5f}, 48, 108},  // the card scaling in
        {360, 640, 1, {230, 420.5f, 21.5f}, 48, 108},       // a smaller screen
    };
    for (const Case& c : cases) {
        Device::SetScreenSize(c.screenWidth, c.screenHeight);
        card->transform().SetLocalScale({c.cardScale, c.cardScale, 1});
        const DrawList& out = Paint();
        ASSERT_EQ(out.shapes().size(), 1u) << c.screenWidth << " " << c.cardScale;
        const clientui::ScreenShape& s = out.shapes()[0];
        EXPECT_EQ(s.shape, PrimitiveShape::Capsule);
        EXPECT_EQ(s.color, body->color);
        const Vec3 centre = s.toScreen.MultiplyPoint({});
        EXPECT_NEAR(centre.x, c.centre.x, 0.01f) << c.screenWidth << " " << c.cardScale;
        EXPECT_NEAR(centre.y, c.centre.y, 0.01f) << c.screenWidth << " " << c.cardScale;
        EXPECT_NEAR(centre.z, c.centre.z, 0.01f) << c.screenWidth << " " << c.cardScale;
        EXPECT_NEAR(Axis(s.toScreen, 0).Length(), c.width, 0.01f);
        EXPECT_NEAR(Axis(s.toScreen, 1).Length(), c.height, 0.01f);
        // Turned half round: the model's front faces the player.
        EXPECT_LT(Axis(s.toScreen, 2).z, 0);
    }
}

TEST_F(ScreenModel, PartsFollowTheModelAndShareOneCommandBetweenTheWidgets) {
    GameObject* sword = GameObject::Create("Sword", hero);
    sword->transform().SetLocalPosition({0.6f, 0.2f, 0});
    auto* blade = sword->AddComponent<Visual>();
    blade->size = {0.12f, 1.2f, 0.12f};
    const DrawList& out = Paint();
    ASSERT_EQ(out.shapes().size(), 2u);
    // The sword stands to the model's right, which is the player's left once the model is turned.
    const Vec3 at = out.shapes()[1].toScreen.MultiplyPoint({});
    EXPECT_NEAR(at.x, 460 - 0.6f * 120, 0.01f);
    EXPECT_NEAR(at.y, 840 - 107 + 0.2f * 120, 0.01f);
    // Card, then both shapes together (they hide each other by depth), then the badge on top.
    const auto& cmds = out.commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_GT(cmds[0].indexCount, 0u);
    EXPECT_EQ(cmds[1].shapeCount, 2u);
    EXPECT_EQ(cmds[1].indexCount, 0u);
    EXPECT_GT(cmds[2].indexCount, 0u);
}

TEST_F(ScreenModel, TakesItsRenderersColourAndIsLeftOutWhenHidden) {
    auto* renderer = hero->AddComponent<MeshRenderer>();
    auto material = Material::Create("Hero");
    material->SetColor({0.1f, 0.2f, 0.9f, 1});
    renderer->SetSharedMaterial(material);
    ASSERT_EQ(Paint().shapes().size(), 1u);
    EXPECT_EQ(list.shapes()[0].color, (Color{0.1f, 0.2f, 0.9f, 1}));

    auto* group = card->AddComponent<CanvasGroup>();
    const std::function<void(bool)> hides[] = {
        [&](bool on) { renderer->SetEnabled(!on); },
        [&](bool on) { body->SetEnabled(!on); },
        [&](bool on) { card->SetActive(!on); },
        [&](bool on) { group->alpha = on ? 0.f : 1.f; },
    };
    for (size_t i = 0; i < std::size(hides); ++i) {
        hides[i](true);
        EXPECT_TRUE(Paint().shapes().empty()) << "way of hiding " << i;
        hides[i](false);
        EXPECT_EQ(Paint().shapes().size(), 1u) << "way of hiding " << i;
    }
}

}  // namespace
