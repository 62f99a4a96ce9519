/*
 * Exercises the UI layer end to end: rectangle layout, canvas scaling, path lookup, presses, hit
 * testing, draw order, controls and event lists. The first fixture builds small object trees under
 * canvases in a World and checks the resulting screen rectangles, hit lists or click counts. The
 * second puts a single canvas in place for tests of individual controls and of the listener list
 * behind them. Expected coordinates come from a 720 by 1280 screen with the origin at the bottom
 * left, so the screen size, which is static state in Device, has to be back at that value between
 * tests. Several tests reuse one World for a table of cases and clear the tree after each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEvent.h"

using namespace platform;

namespace {

class UiTest : public ::testing::Test {
  protected:
    // The size lives in Device rather than in the fixture, so a test that changes it would
    // otherwise shift the expected coordinates of the tests after it.
    void TearDown() override { Device::SetScreenSize(720, 1280); }

    // The sorting order decides how canvases stack: a higher one is drawn later and is hit first.
    // Equal orders fall back to the order of the tree.
    static GameObject* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        GameObject* go = Ui::CreateObject(name);
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    static GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos = {},
                           Vec2 size = {100, 100}) {
        // Objects made through Ui::CreateObject come with a RectTransform, which is why the lookup
        // below is used unchecked. Anchors and pivot keep their centred defaults, so pos is the
        // offset between the parent's centre and the box's centre: {} directly under a canvas
        // means a centre of (360, 640).
        GameObject* go = Ui::CreateObject(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    static GameObject* Picture(const std::string& name, GameObject* parent, Vec2 pos = {},
                               Vec2 size = {100, 100}) {
        GameObject* go = Box(name, parent, pos, size);
        go->AddComponent<Image>();
        return go;
    }
    // A button with an image, counting its clicks.
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos = {}, Vec2 size = {100, 100}) {
        // The Image is what a tap lands on. A button whose image is disabled can still be pressed
        // by code, but a click finds nothing to hit there.
        auto* b = Picture(name, parent, pos, size)->AddComponent<Button>();
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
    static RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

    World world;
    // Shared by the buttons from MakeButton and never reset by the helpers, so tests that loop
    // over cases set it to zero before each press.
    int clicks = 0;
};

// Takes the lower-left corner and the size, not two corners. The checks are non-fatal, so one
// failure still reports all four numbers.
void ExpectRect(const Rect& r, Vec2 min, Vec2 size) {
    EXPECT_FLOAT_EQ(r.min.x, min.x);
    EXPECT_FLOAT_EQ(r.min.y, min.y);
    EXPECT_FLOAT_EQ(r.size.x, size.x);
    EXPECT_FLOAT_EQ(r.size.y, size.y);
}

// ---------------------------------------------------------------- layout

TEST_F(UiTest, RectPlacementFollowsAnchorsPivotAndSize) {
    // Anchors are fractions of the parent, and the pivot is the fraction of the box that sits at
    // the anchored position. The size is the anchor span plus the size delta, so a delta is an
    // absolute size when the anchors coincide and a margin when they are apart.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Vec2 expectMin, expectSize;
    };
    // Top-right corner: the anchor is (720, 1280), moved by -5 to (715, 1275). With the pivot at
    // the box's own top right, the minimum is 40 less on both axes, (675, 1235). Stretched: the
    // span of 720 by 1280 plus (-20, -40) gives 700 by 1240, centred, so it starts at (10, 20).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615}, {100, 50}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {320, 595}, {100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {675, 1235}, {40, 40}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 20}, {0, 0}, {30, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {700, 1240}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 100}, {0, 10}, {720, 100}},
    };
    GameObject* canvas = MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = RectOf(Box(c.what, canvas));
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        ExpectRect(rt->screenRect(), c.expectMin, c.expectSize);
        EXPECT_FLOAT_EQ(rt->rect().width(), c.expectSize.x);
        // The local rectangle is measured from the pivot, so its lower edge is minus the height
        // times the pivot: -25 for the centred case, 0 when the pivot is at the bottom.
        EXPECT_FLOAT_EQ(rt->rect().min.y, -c.expectSize.y * c.pivot.y);
    }
}

TEST_F(UiTest, RectFollowsParentChainAndScale) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Box("Panel", canvas, {100, 0}, {200, 200});
    GameObject* group = GameObject::Create("Group", panel);  // no rect: stands for the panel
    GameObject* child = Box("Child", group, {0, 0}, {50, 50});
    RectOf(child)->anchorMin = RectOf(child)->anchorMax = {1, 1};
    // The panel's centre is at (460, 640) and its top-right corner at (560, 740). The child is
    // centred on that corner, so half of its 50 comes off each axis: (535, 715).
    ExpectRect(RectOf(child)->screenRect(), {535, 715}, {50, 50});

    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Scaling works around the pivot, so the panel shrinks towards (460, 640). Its corner moves to
    // (510, 690), and the child, now 25 wide, starts 12.5 before it.
    ExpectRect(RectOf(panel)->screenRect(), {410, 590}, {100, 100});
    ExpectRect(RectOf(child)->screenRect(), {497.5f, 677.5f}, {25, 25});

    // A zero scale must collapse the child to an empty rectangle rather than yield a division by
    // zero or a stray area.
    panel->transform().SetLocalScale({0, 0, 1});
    EXPECT_TRUE(RectOf(child)->screenRect().Empty());
}

TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
    auto* rt = RectOf(Box("Popup", MakeCanvas()));
    rt->Stretch();
    // Moving the top edge by 8000 changes both size and position: the height becomes 1280 + 8000 =
    // 9280, and the bottom stays at 0 because the centred pivot moves up by 4000.
    rt->SetOffsetMax({0, 8000});
    EXPECT_EQ(rt->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{0, 8000}));
    ExpectRect(rt->screenRect(), {0, 0}, {720, 9280});
    // Taking the same amount off again must restore position and size exactly; callers can hide a
    // popup by pushing it away and bring it back this way.
    rt->SetOffsetMax(rt->offsetMax() - Vec2{0, 8000});
    EXPECT_EQ(rt->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(rt->sizeDelta, (Vec2{0, 0}));

    rt->SetOffsetMin({10, 20});
    EXPECT_EQ(rt->offsetMax(), (Vec2{0, 0}));
    ExpectRect(rt->screenRect(), {10, 20}, {710, 1260});
}

TEST_F(UiTest, CanvasScalesReferenceLayoutToTheScreen) {
    struct Case {
        int w, h;
        float match, expectScale;
    };
    // The scale is measured against a 720 by 1280 reference. Match 0 follows the width (1080 / 720
    // = 1.5, whatever the height) and match 1 follows the height. Between them the blend is
    // geometric: at 360 by 1280 the ratios are 0.5 and 1, and a match of 0.5 gives the square root
    // of 0.5, about 0.707, where a plain average would give 0.75.
    const Case cases[] = {
        {720, 1280, 0, 1},
        {1080, 1920, 0, 1.5f},
        {1080, 2340, 0, 1.5f},
        {1080, 2340, 1, 2340.f / 1280},
        {360, 1280, 0.5f, std::sqrt(0.5f)},
    };
    GameObject* canvasGo = MakeCanvas();
    auto* canvas = canvasGo->GetComponent<Canvas>();
    auto* rt = RectOf(Box("Centre", canvasGo, {0, 0}, {100, 100}));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Device::SetScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expectScale, 1e-4);
        Rect r = rt->screenRect();
        EXPECT_NEAR(r.width(), 100 * c.expectScale, 1e-3);
        EXPECT_NEAR(r.center().x, c.w / 2.f, 1e-3);
        EXPECT_NEAR(r.center().y, c.h / 2.f, 1e-3);
    }
    // With scaling off the factor is 1 even though the screen is still at the last case's 360 by
    // 1280.
    canvas->scaleWithScreenSize = false;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

// ---------------------------------------------------------------- lookup

TEST_F(UiTest, FindResolvesPathsFromAnyRoot) {
    GameObject* canvas = MakeCanvas();
    GameObject* popup = Box("Popup_Victory", canvas);
    Button* claim = MakeButton("ButtonClaim", popup);
    // Lookup has to reach inactive objects too, since a path is often used to find a popup that is
    // not shown yet.
    popup->SetActive(false);
    // A second root of the same name, as when a canvas survives a scene load.
    GameObject* other = MakeCanvas();
    GameObject* home = Box("Popup_Home", other);

    EXPECT_EQ(Ui::Find("Canvas/Popup_Victory/ButtonClaim"), &claim->gameObject());
    EXPECT_EQ(Ui::Find<Button>("Canvas/Popup_Victory/ButtonClaim"), claim);
    // The first root called Canvas has no such child, so the search must go on to the next root of
    // that name. For the bare root path the first match wins.
    EXPECT_EQ(Ui::Find("Canvas/Popup_Home"), home);
    EXPECT_EQ(Ui::Find("Canvas"), canvas);
    // The object exists but has no Toggle, and the typed lookup gives null instead of the object's
    // other control.
    EXPECT_EQ(Ui::Find<Toggle>("Canvas/Popup_Victory/ButtonClaim"), nullptr);
    for (const char* missing :
         {"", "Canvas/Nope", "Nope/Popup_Victory", "Canvas/Popup_Victory/ButtonClaim/X"})
        EXPECT_EQ(Ui::Find(missing), nullptr) << missing;
    EXPECT_EQ(Ui::PathOf(claim->gameObject()), "Canvas/Popup_Victory/ButtonClaim");
}

// ---------------------------------------------------------------- pressing

TEST_F(UiTest, ButtonPressRunsListenersOnlyWhenPressable) {
    struct Case {
        const char* what;
        std::function<void(Button&, GameObject& popup, GameObject& canvas)> setup;
        bool pressed;
    };
    // A press called from code looks at the control, at whether its object is active through its
    // parents, and at the groups above it. It does not ask whether something covers the button;
    // that belongs to the click test below.
    const Case cases[] = {
        {"plain", [](Button&, GameObject&, GameObject&) {}, true},
        {"not interactable", [](Button& b, GameObject&, GameObject&) { b.interactable = false; }, false},
        {"object hidden", [](Button& b, GameObject&, GameObject&) { b.gameObject().SetActive(false); },
         false},
        {"parent hidden", [](Button&, GameObject& p, GameObject&) { p.SetActive(false); }, false},
        {"component disabled", [](Button& b, GameObject&, GameObject&) { b.SetEnabled(false); }, false},
        {"group locks",
         [](Button&, GameObject& p, GameObject&) { p.AddComponent<CanvasGroup>()->interactable = false; },
         false},
        {"outer group locks",
         [](Button&, GameObject&, GameObject& c) { c.AddComponent<CanvasGroup>()->interactable = false; },
         false},
        {"disabled group",
         [](Button&, GameObject& p, GameObject&) {
             auto* g = p.AddComponent<CanvasGroup>();
             g->interactable = false;
             // A disabled group has no say, so its lock is lifted although interactable is still
             // false.
             g->SetEnabled(false);
         },
         true},
        {"inner group ignores outer lock",
         [](Button&, GameObject& p, GameObject& c) {
             c.AddComponent<CanvasGroup>()->interactable = false;
             // The walk up through the groups ends at the one that ignores its parents. That group
             // is interactable by default, so the canvas's lock is never reached.
             p.AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = MakeCanvas(c.what);
        GameObject* popup = Box("Popup", canvas);
        Button* b = MakeButton("Button", popup);
        c.setup(*b, *popup, *canvas);
        clicks = 0;
        EXPECT_EQ(b->Press(), c.pressed);
        EXPECT_EQ(clicks, c.pressed ? 1 : 0);
        Destroy(canvas);
        // The step after Destroy lets the case's tree go before the next row builds its own.
        world.Step(0.016);
    }
}

TEST_F(UiTest, ClickTapsLikeAFinger) {
    struct Case {
        const char* what;
        std::function<void(GameObject& canvas, GameObject& popup, Button& b)> setup;
        Ui::ClickResult expect;
    };
    using R = Ui::ClickResult;
    // Unlike a direct press, a click needs a visible point on the target where the topmost raycast
    // target is the button or something inside it. The expected value tells which condition
    // failed.
    const Case cases[] = {
        {"plain", [](GameObject&, GameObject&, Button&) {}, R::Pressed},
        {"label on top of the button",
         [](GameObject&, GameObject&, Button& b) { Box("Label", &b.gameObject())->AddComponent<Text>(); },
         R::Pressed},
        {"popup hidden", [](GameObject&, GameObject& p, Button&) { p.SetActive(false); }, R::Hidden},
        {"canvas disabled",
         [](GameObject& c, GameObject&, Button&) { c.GetComponent<Canvas>()->SetEnabled(false); }, R::Hidden},
        {"pushed off screen",
         [](GameObject&, GameObject& p, Button&) {
             auto* rt = RectOf(&p);
             // The stretched popup grows to a height of 9280, so its centre, and the button with
             // it, moves to y = 4640, far above the screen's 1280. The objects remain active, yet
             // the result is Hidden.
             rt->SetOffsetMax(rt->offsetMax() + Vec2{0, 8000});
         },
         R::Hidden},
        {"half off screen is tapped on its visible part",
         [](GameObject&, GameObject&, Button& b) {
             // The button is centred at x = 20 and spans -30 to 70. Its part from 0 to 70 is on
             // screen, which is enough for a tap.
             RectOf(&b.gameObject())->anchoredPosition = {-340, 0};
         },
         R::Pressed},
        {"not interactable", [](GameObject&, GameObject&, Button& b) { b.interactable = false; },
         R::NotInteractable},
        {"locked by group",
         [](GameObject&, GameObject& p, Button&) { p.AddComponent<CanvasGroup>()->interactable = false; },
         R::NotInteractable},
        {"covered by a later sibling",
         [](GameObject& c, GameObject&, Button&) {
             // Added to the canvas after the popup, so it is drawn over the popup and everything
             // in it.
             Picture("Blocker", &c, {}, {720, 1280});
         },
         R::Blocked},
        {"covered by a higher canvas",
         [](GameObject&, GameObject&, Button&) {
             // Order 10 beats the first canvas's 0, so this cover wins although it belongs to
             // another tree.
             Picture("Blocker", MakeCanvas("Overlay", 10), {}, {720, 1280});
         },
         R::Blocked},
        {"cover is no raycast target",
         [](GameObject& c, GameObject&, Button&) {
             Picture("Blocker", &c, {}, {720, 1280})->GetComponent<Image>()->raycastTarget = false;
         },
         R::Pressed},
        {"cover lets taps through",
         [](GameObject& c, GameObject&, Button&) {
             Picture("Blocker", &c, {}, {720, 1280})->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         R::Pressed},
        {"button's own group lets taps through",
         [](GameObject&, GameObject& p, Button&) { p.AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         R::Blocked},
        {"nothing to hit",
         [](GameObject&, GameObject&, Button& b) { b.GetComponent<Image>()->SetEnabled(false); }, R::Blocked},
        {"lower canvas beneath",
         [](GameObject&, GameObject&, Button&) { Picture("Under", MakeCanvas("Under", -1)); }, R::Pressed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = MakeCanvas();
        GameObject* popup = Box("Popup", canvas);
        // The offset case relies on this stretch: raising the top edge then moves the popup's
        // centre by half the amount.
        RectOf(popup)->Stretch();
        Button* b = MakeButton("Button", popup);
        c.setup(*canvas, *popup, *b);
        clicks = 0;
        Ui::ClickResult got = Ui::TryClick("Canvas/Popup/Button");
        EXPECT_EQ(got, c.expect) << Ui::ToString(got);
        EXPECT_EQ(clicks, got == R::Pressed ? 1 : 0);
        // Some cases add canvases of their own, so all roots go, not just the first. A leftover
        // overlay would block the next row, and a leftover canvas of the same name could be found
        // in place of the new one.
        for (GameObject* root : world.AllRoots()) Destroy(root);
        world.Step(0.016);
    }
}

TEST_F(UiTest, ClickNeedsAControlThatTakesTaps) {
    // The bar lies exactly over the plain picture, yet the picture reports NotClickable and not
    // Blocked: the kind of control is judged before anything covering it. The toggle sits 200
    // higher, clear of both.
    GameObject* canvas = MakeCanvas();
    Picture("Plain", canvas);
    Picture("Bar", canvas)->AddComponent<Slider>();
    auto* toggle = Picture("Check", canvas, {0, 200})->AddComponent<Toggle>();
    EXPECT_EQ(Ui::TryClick("Canvas/Missing"), Ui::ClickResult::NotFound);
    EXPECT_EQ(Ui::TryClick("Canvas/Plain"), Ui::ClickResult::NotClickable);
    EXPECT_EQ(Ui::TryClick("Canvas/Bar"), Ui::ClickResult::NotClickable);
    EXPECT_TRUE(Ui::Click("Canvas/Check"));
    // A new toggle starts switched on, so one tap turns it off.
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(UiTest, FingerThroughTheInputSystemPressesTheButtonUnderIt) {
    GameObject* canvas = MakeCanvas();
    // Covers x from 260 to 460 and y from 590 to 690, which is why the tap at x = 90 misses it.
    Button* b = MakeButton("Button", canvas, {0, 0}, {200, 100});
    Box("Label", &b->gameObject())->AddComponent<Text>();
    Picture("Off", canvas, {0, 300})->AddComponent<Button>()->interactable = false;
    auto tap = [&](Vec2 at) {
        world.input().Press(at);
        world.input().Release(at);
        world.Step(0.016);
        world.Step(0.016);
    };
    tap({360, 640});  // on the label, which passes the tap to its button
    tap({90, 640});   // beside the button
    tap({360, 940});  // a locked button takes the tap and ignores it
    EXPECT_EQ(clicks, 1);
    // The last tap was at the locked button, whose image still counts as UI under the pointer.
    EXPECT_TRUE(world.input().IsPointerOverUI());
}

// ---------------------------------------------------------------- hit test

TEST_F(UiTest, WidgetsUnderListsTopmostFirst) {
    GameObject* back = MakeCanvas("Back", 0);
    Picture("Background", back, {}, {720, 1280});
    GameObject* panel = Picture("Panel", back, {}, {400, 400});
    GameObject* icon = Picture("Icon", panel, {}, {50, 50});
    Picture("Elsewhere", back, {300, 600}, {50, 50});
    GameObject* front = MakeCanvas("Front", 5);
    GameObject* top = Picture("Top", front, {}, {80, 80});
    top->SetLayer(7);

    // One walk for many points finds, at each, what the walk for that point finds on top.
    auto topsAgree = [] {
        std::vector<Ui::WidgetHit> targets;
        Ui::TapTargets(targets);
        // The points fall on the full stack, on Elsewhere, on the panel outside the icon, and on
        // the background alone.
        for (Vec2 p : {Vec2{360, 640}, Vec2{660, 1240}, Vec2{200, 500}, Vec2{5, 5}}) {
            const auto under = Ui::WidgetsUnder(p);
            const Ui::WidgetHit* first = Ui::TopAt(targets, p);
            EXPECT_EQ(first ? first->gameObject : nullptr, under.empty() ? nullptr : under.front().gameObject)
                << "at " << p.x << "," << p.y;
        }
    };
    auto names = [&] {
        topsAgree();
        std::vector<std::string> out;
        for (const auto& h : Ui::WidgetsUnder({360, 640})) out.push_back(h.gameObject->name());
        return out;
    };
    using Names = std::vector<std::string>;
    // Children are drawn after their parent and later siblings after earlier ones; the hit list is
    // the reverse of that, with the higher canvas in front.
    EXPECT_EQ(names(), (Names{"Top", "Icon", "Panel", "Background"}));
    auto hits = Ui::WidgetsUnder({360, 640});
    EXPECT_EQ(hits.front().sortingOrder, 5);
    EXPECT_EQ(hits.front().layer, 7);
    EXPECT_EQ(hits.back().sortingOrder, 0);

    front->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(names(), (Names{"Icon", "Panel", "Background", "Top"}));
    // Placed between the background and the panel: above the one, below the other.
    Picture("Sibling", back, {}, {10, 10})->transform().SetSiblingIndex(1);
    EXPECT_EQ(names(), (Names{"Icon", "Panel", "Sibling", "Background", "Top"}));

    // Three different ways to drop out of the hit list: the icon by its own flag, the panel
    // through its group, and the top picture by being inactive.
    icon->GetComponent<Image>()->raycastTarget = false;
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    top->SetActive(false);
    EXPECT_EQ(names(), (Names{"Sibling", "Background"}));
    back->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(names().empty());
}

// The tree ends up as Sleeping, then Holder with First and Inner, then Late with Nested inside it.
// Reparenting and sibling indexes are used so that creation order and tree order disagree.
TEST_F(UiTest, CanvasesOfOneOrderDrawInTreeOrderWhenTheyWokeDoesNotMatter) {
    GameObject* sleeping = MakeCanvas("Sleeping");
    sleeping->SetActive(false);  // wakes last, but its root comes first
    Picture("S", sleeping);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* inner = MakeCanvas("Inner");
    inner->transform().SetParent(&holder->transform());
    Picture("I", inner);
    GameObject* late = MakeCanvas("Late");
    Picture("L", late);
    GameObject* nested = MakeCanvas("Nested");  // drawn with the canvas it is in
    nested->transform().SetParent(&late->transform());
    Picture("N", nested);
    GameObject* first = MakeCanvas("First");
    first->transform().SetParent(&holder->transform());
    first->transform().SetSiblingIndex(0);
    Picture("F", first);
    sleeping->SetActive(true);

    auto names = [] {
        std::string out;
        for (const auto& h : Ui::VisibleGraphics()) out += h.gameObject->name();
        return out;
    };
    EXPECT_EQ(names(), "SFILN");
    DestroyImmediate(inner);
    holder->SetActive(false);
    EXPECT_EQ(names(), "SLN");
    holder->SetActive(true);
    // Nested keeps its own order of 0 but still moves with Late, so N follows L to the back
    // instead of staying among the canvases of order 0.
    late->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(names(), "LNSF");
}

TEST_F(UiTest, VisibleGraphicsCarryGroupAlphaInDrawOrder) {
    GameObject* canvas = MakeCanvas("Canvas", 2);
    GameObject* popup = Box("Popup", canvas);
    // The popup has no graphic and is absent from the list, but its alpha still multiplies into
    // its children: 0.5 * 0.5 = 0.25 for the inner picture.
    popup->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Picture("Inner", popup);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Picture("Under", MakeCanvas("Low", 1));
    auto drawn = Ui::VisibleGraphics();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].gameObject->name(), "Under");
    EXPECT_EQ(drawn[1].gameObject, inner);
    EXPECT_FLOAT_EQ(drawn[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*inner), 0.25f);
}

// ---------------------------------------------------------------- controls

TEST_F(UiTest, ImageFillAmountStaysInRange) {
    auto* img = Picture("Bar", MakeCanvas())->GetComponent<Image>();
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-1, 0}, {3, 1}, {NAN, 0.5f}}) {
        // Sets a known value first, so that the NaN case can show that the old amount is kept
        // rather than replaced or clamped.
        img->SetFillAmount(0.5f);
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
}

}  // namespace

// Controls and events get their own suites.
namespace {

// Fixture for single controls. Each test starts with one canvas, and Make hangs a fresh object
// with the wanted component under it; the default name makes its path Canvas/W.
class WidgetTest : public ::testing::Test {
  protected:
    template <class T>
    T* Make(const std::string& name = "W") {
        return Ui::CreateObject(name, canvas)->AddComponent<T>();
    }
    // Must stay declared before canvas: members are initialised in declaration order, and the
    // initialiser below already creates objects.
    World world;
    GameObject* canvas = [] {
        GameObject* go = Ui::CreateObject("Canvas");
        go->AddComponent<Canvas>();
        return go;
    }();
};

TEST_F(WidgetTest, SliderClampsAndRounds) {
    struct Case {
        float min, max;
        bool whole;
        float in, expect;
    };
    // Whole numbers round halves to the even neighbour, so 41.5 and 42.5 both give 42. The result
    // stays in range, so 10.6 ends at 10, not 11. Bounds given backwards still form a range: with
    // 10 and 0, an input of 12 gives 10 and -1 gives 0.
    const Case cases[] = {
        {0, 1, false, 0.3f, 0.3f}, {0, 1, false, -2, 0},      {0, 1, false, 5, 1},
        {0, 100, true, 41.5f, 42}, {0, 100, true, 42.5f, 42}, {0, 10, true, 10.6f, 10},
        {10, 0, false, 12, 10},    {10, 0, false, -1, 0},     {5, 5, false, 7, 5},
    };
    auto* s = Make<Slider>();
    for (const auto& c : cases) {
        // One slider serves all rows, so the bounds are set before the value; otherwise the value
        // would be clamped to the previous row's range.
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.in);
        EXPECT_FLOAT_EQ(s->value(), c.expect) << c.min << ".." << c.max << " <- " << c.in;
    }
}

TEST_F(WidgetTest, SliderNotifiesOnlyRealChanges) {
    auto* s = Make<Slider>();
    std::vector<float> seen;
    // Three calls reach the listener: 150 from the first set, 100 when the lower maximum cuts 120
    // down, and 25 from a quarter of 0 to 100. The repeated 150, the NaN and the silent set to 120
    // add nothing.
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetMaxValue(200);
    s->SetValue(150);
    s->SetValue(150);
    s->SetValue(NAN);
    s->SetValueWithoutNotify(120);
    s->SetMaxValue(100);  // re-clamps the value and says so
    s->SetNormalizedValue(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{150, 100, 25}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
    // Minimum and maximum are now both 100; the normalized value must be 0 here and not the result
    // of 0 / 0.
    s->SetMinValue(100);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0);
}

TEST_F(WidgetTest, ToggleEventsAndTaps) {
    auto* t = Make<Toggle>();
    auto* check = Ui::CreateObject("Check", &t->gameObject())->AddComponent<Image>();
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The toggle starts on, so the first call is a change and the second is not. The check mark's
    // enabled state follows the value, also when it is set without notifying.
    t->SetIsOn(false);
    t->SetIsOn(false);
    EXPECT_FALSE(check->enabled());
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    // Turns the toggle off again and adds the second recorded false. The press after the lock is
    // refused and changes nothing.
    EXPECT_TRUE(t->Press());
    t->interactable = false;
    EXPECT_FALSE(t->Press());
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    EXPECT_FALSE(t->isOn());
}

TEST_F(WidgetTest, DropdownValueCaptionAndList) {
    auto* d = Make<Dropdown>();
    auto* caption = Ui::CreateObject("Label", &d->gameObject())->AddComponent<Text>();
    d->captionText = caption;
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    d->SetValue(3);  // no options yet: ignored
    d->AddOptions({"English", "Vietnamese", "Japanese"});
    d->RefreshShownValue();
    EXPECT_EQ(caption->text, "English");
    d->SetValue(2);
    EXPECT_EQ(caption->text, "Japanese");
    // Out-of-range values are clamped once there are options: 9 becomes 2, which is already the
    // value and raises no event, and -4 becomes 0, which does. The silent set to 1 still updates
    // the caption.
    d->SetValue(9);
    d->SetValue(-4);
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "Vietnamese");
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));

    EXPECT_FALSE(d->Choose(2)) << "the list is closed";
    EXPECT_TRUE(d->Press());
    EXPECT_TRUE(d->isExpanded());
    // An index past the last option is refused and leaves the list open, so the valid choice after
    // it still works and closes the list.
    EXPECT_FALSE(d->Choose(3));
    EXPECT_TRUE(d->Choose(2));
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(seen.back(), 2);
    // Editing the options directly bypasses the dropdown, so the caption is brought up to date by
    // an explicit refresh.
    d->options[2] = "Nihongo";
    d->RefreshShownValue();
    EXPECT_EQ(caption->text, "Nihongo");
}

// ---------------------------------------------------------------- events

class Owner : public Component {};

TEST_F(WidgetTest, UiEventListenersMayChangeTheListWhileItRuns) {
    UiEvent<int> ev;
    std::vector<std::string> log;
    // Declared ahead of the first listener, which captures it by reference; the real id is stored
    // once the second listener has been added.
    ListenerId second = 0;
    ev.AddListener([&](int v) {
        log.push_back("first " + std::to_string(v));
        ev.RemoveListener(second);
        ev.AddListener([&](int w) { log.push_back("late " + std::to_string(w)); });
    });
    second = ev.AddListener([&](int) { log.push_back("second"); });
    // The first run removes the second listener before its turn, so it is not called, and the
    // listener added meanwhile waits for the next run. In the second run that one logs "late 2",
    // while another copy is added and stays silent.
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    EXPECT_FALSE(ev.RemoveListener(second));
    ev.RemoveAllListeners();
    ev.Invoke(3);
    EXPECT_EQ(log.size(), 3u);
    // An empty callback is not stored and yields id 0, the value that stands for no listener.
    EXPECT_EQ(ev.AddListener(nullptr), 0u);
}

TEST_F(WidgetTest, UiEventSkipsListenersOfDestroyedOwners) {
    auto* b = Make<Button>();
    auto* owner = GameObject::Create("Screen")->AddComponent<Owner>();
    int calls = 0;
    // Tied to an owner, so it stops counting when the owner is destroyed. The first press adds 1 +
    // 10, the second just 10, which makes 21, and the dead entry no longer shows in the listener
    // count.
    b->onClick.AddListener(*owner, [&] { ++calls; });
    b->onClick.AddListener([&] { calls += 10; });
    b->Press();
    DestroyImmediate(&owner->gameObject());
    b->Press();
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(b->onClick.listenerCount(), 1u);
}

TEST_F(WidgetTest, ButtonMayBeDestroyedByItsOwnListener) {
    auto* b = Make<Button>();
    int after = 0;
    // Destroys the button, and the event with it, in the middle of its own run. The run must still
    // reach the second listener, and Press must still return true, without relying on the button
    // being alive.
    b->onClick.AddListener([&] { DestroyImmediate(&b->gameObject()); });
    b->onClick.AddListener([&] { ++after; });
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Ui::Find("Canvas/W"), nullptr);
}

}  // namespace
