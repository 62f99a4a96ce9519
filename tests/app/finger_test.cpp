/*
 * Tests the path of a bot's tap: ReachableControl finds a control by name, TapPointOf picks a
 * point on it that a finger could press, and Finger sends the tap through the input layer. The
 * fixture builds a canvas with one popup and one button, and counts clicks. A tap is only queued,
 * so Frames must run before its effect can be seen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Finger.h"
#include "app/ScreenView.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// A canvas with a screen holding one button; the bot's finger taps it through the input layer.
class BotFingerTest : public test_support::WorldTest {
  protected:
    BotFingerTest() : WorldTest(test_support::kDisplayFrame) {
        canvas = Ui::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        screen = Ui::CreateObject("Popup_Victory", canvas);
        screen->GetComponent<RectTransform>()->Stretch();
        button = MakeButton("btn_noThank", screen, {0, -200});
    }

    // Every button made here adds to the same counter, so clicks tells how many presses landed but
    // not on which button.
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size = {200, 80}) {
        GameObject* go = Ui::CreateObject(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }

    // What the game sees after the finger's events: the queued frame and the next.
    void Frames(int n = 2) { Step(n); }

    GameObject* canvas = nullptr;
    GameObject* screen = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(BotFingerTest, ATapAtTheReachablePointPressesTheButtonThroughInput) {
    Frames(1);
    app::Finger finger(world.input());
    auto point = app::TapPointOf(&button->gameObject());
    ASSERT_TRUE(point);
    // The button sits 200 below the middle of its stretched parent, which puts its centre at (360,
    // 440). Uncovered, it is tapped at that centre.
    EXPECT_FLOAT_EQ(point->x, 360);
    EXPECT_FLOAT_EQ(point->y, 440);
    finger.Tap(*point);
    EXPECT_EQ(clicks, 0) << "nothing happens before the game reads its input";
    Frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(finger.isDown());
}

TEST_F(BotFingerTest, AButtonPartlyCoveredIsTappedWhereItShows) {
    // A panel over the button's centre and left part.
    GameObject* cover = Ui::CreateObject("Cover", screen);
    auto* rt = cover->GetComponent<RectTransform>();
    // The button spans x 260 to 460 and the panel x 240 to 400, and the panel is also taller. Only
    // the strip from 400 to 460 still shows, so the tap point must lie right of 400.
    rt->anchoredPosition = {-40, -200};
    rt->sizeDelta = {160, 100};
    cover->AddComponent<Image>();
    Frames(1);
    auto point = app::TapPointOf(&button->gameObject());
    ASSERT_TRUE(point);
    EXPECT_GT(point->x, 400);
    app::Finger finger(world.input());
    finger.Tap(*point);
    Frames();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BotFingerTest, NoTapPointForAControlAFingerCannotPress) {
    struct Case {
        const char* what;
        std::function<void(GameObject& screen, Button& b)> spoil;
    };
    const Case cases[] = {
        {"hidden screen", [](GameObject& s, Button&) { s.SetActive(false); }},
        {"not interactable", [](GameObject&, Button& b) { b.interactable = false; }},
        {"off the screen",
         [](GameObject&, Button& b) {
             b.GetComponent<RectTransform>()->anchoredPosition = {2000, 0};
         }},
        {"covered entirely",
         [this](GameObject&, Button&) {
             // This cover is placed on the canvas itself, above the popup, and is never removed.
             // It would cover the popups of later cases as well, so this case has to stay last.
             GameObject* cover = Ui::CreateObject("Cover", canvas);
             cover->GetComponent<RectTransform>()->Stretch();
             cover->AddComponent<Image>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's own popup is hidden so that its button and the one made for the case do
        // not get mixed up.
        screen->SetActive(false);
        GameObject* other = Ui::CreateObject("Popup_LoseMerge", canvas);
        other->GetComponent<RectTransform>()->Stretch();
        Button* b = MakeButton("btn_noThank", other, {0, -200});
        c.spoil(*other, *b);
        EXPECT_FALSE(app::TapPointOf(&b->gameObject()));
        // The name does match the button when case is ignored, so a null result comes from what
        // the case spoiled and not from a failed search.
        EXPECT_EQ(app::ReachableControl(other, {"btn_nothank"}), nullptr);
        other->SetActive(false);
    }
    // A null object is accepted and simply has no tap point.
    EXPECT_FALSE(app::TapPointOf(nullptr));
}

TEST_F(BotFingerTest, ControlsAreFoundByNameWithoutCaseOrUnderscores) {
    GameObject* group = Ui::CreateObject("btn_StartFight", screen);
    // The holder stretches over the whole popup but has no image, so it does not cover
    // btn_noThank, which is still found below.
    group->GetComponent<RectTransform>()->Stretch();
    Button* start = MakeButton("Button", group, {0, 300});
    EXPECT_EQ(app::ReachableControl(screen, {"BTN_NOTHANK"}), &button->gameObject());
    // Names are tried as alternatives: nothing is called btn_accept, so the second name decides.
    EXPECT_EQ(app::ReachableControl(screen, {"btn_accept", "btnNoThank"}), &button->gameObject());
    // A named holder without a control of its own leads to the control inside it.
    EXPECT_EQ(app::ReachableControl(screen, {"btn_StartFight"}), &start->gameObject());
    EXPECT_EQ(app::ReachableControl(screen, {"btn_accept"}), nullptr);
    EXPECT_EQ(app::NormalizedName("btn_No Thank"), "btnnothank");
    // The button is "btn_noThank": only names that read the same without case, '_' and ' ' match.
    struct Case {
        const char* name;
        bool matches;
    };
    // The whole name must agree once it is normalised; one letter more or less, as in
    // "btn_nothanks" or "btn_nothan", is no match.
    for (const Case& c : {Case{"_btn no_thank_", true}, Case{"btnnothank", true}, Case{"btn_nothanks", false},
                          Case{"btn_nothan", false}, Case{"btn_nothank_x", false}, Case{"", false}}) {
        GameObject* found = app::ReachableControl(screen, {c.name});
        EXPECT_EQ(found, c.matches ? &button->gameObject() : nullptr) << '"' << c.name << '"';
    }
}
