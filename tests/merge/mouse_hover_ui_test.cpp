/*
 * Checks that the pointer query answers true only when a widget on the UI layer lies under the
 * point. The first test passes the point in, the second leaves it to the input system's current
 * pointer. Each picture sits on a canvas of its own, so its sorting order can be chosen.
 */
#include <gtest/gtest.h>

#include "merge/MouseHoverUI.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// A centred 200 x 200 picture spans x 260 to 460 and y 540 to 740, so kCentre hits it and kCorner
// misses.
constexpr Vec2 kCentre{360, 640};
constexpr Vec2 kCorner{20, 20};

class MouseHoverUITest : public test_support::WorldTest {
  protected:
    // A 200 x 200 picture in the middle of the screen, on `layer`.
    GameObject* Picture(int layer, int order = 0) {
        GameObject* canvas = Ui::CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->sortingOrder = order;
        GameObject* go = Ui::CreateObject("Picture", canvas);
        go->GetComponent<RectTransform>()->sizeDelta = {200, 200};
        go->AddComponent<Image>();
        go->SetLayer(layer);
        return go;
    }
    static int UiLayer() { return LayerMask::NameToLayer("UI"); }
};

TEST_F(MouseHoverUITest, OnlyWidgetsOnTheUiLayerCount) {
    struct Case {
        const char* what;
        bool uiWidget, otherWidget;
        Vec2 point;
        bool over;
    };
    const Case cases[] = {
        {"a widget on the UI layer", true, false, kCentre, true},
        {"only a widget on another layer", false, true, kCentre, false},
        {"a UI widget under one of another layer", true, true, kCentre, true},
        {"beside every widget", true, true, kCorner, false},
        {"no widget at all", false, false, kCentre, false},
    };
    for (const Case& c : cases) {
        // A new World for each row, so pictures from earlier rows cannot answer for this one.
        World fresh;
        if (c.uiWidget) Picture(UiLayer(), 0);
        // Order 1 puts this picture above the UI one at order 0, which must count all the same.
        if (c.otherWidget) Picture(0, 1);
        EXPECT_EQ(MouseHoverUI::IsPointerOverUIElement(c.point), c.over) << c.what;
    }
}

TEST_F(MouseHoverUITest, AsksAtTheCurrentPointerPosition) {
    Picture(UiLayer());
    stepper.Press(kCentre);
    EXPECT_TRUE(MouseHoverUI::IsPointerOverUIElement());
    stepper.Move(kCorner);
    EXPECT_FALSE(MouseHoverUI::IsPointerOverUIElement());
}

}  // namespace
