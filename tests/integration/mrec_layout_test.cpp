// The screens that bring up the rectangle ad, as a player meets them in the game: the ad stands
// over the holder's placeholder, and nothing the screen shows or offers to tap, nor the coin
// counter, lies under the rectangle or the banner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/SX_Ads.h"
#include "app/GameSession.h"
#include "app/Player.h"
#include "platform/engine/Engine.h"
#include "platform/log/Debug.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "screens/DailyGift.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_Ingame.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UiManager.h"
#include "tests/support/bot_run.h"

using namespace platform;
using namespace Quarrytide::Ui_Manager;

namespace {

constexpr int kSettleFrames = 90;  // the card's scale-in and the overlays' tweens are over

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + ", " +
           std::to_string(static_cast<int>(r.min.y)) + ") " + std::to_string(static_cast<int>(r.size.x)) +
           " x " + std::to_string(static_cast<int>(r.size.y));
}

bool Overlaps(const Rect& a, const Rect& b) {
    return !a.Intersection(b).Empty();
}

// What the player reads or taps on a screen: every shown text, picture and button below `root`,
// leaving out what covers the whole screen (the dimmed backdrop, a tap-anywhere overlay).
void CollectWidgets(const GameObject& go, const Rect& screen, std::vector<const GameObject*>& out) {
    if (!go.activeSelf()) return;
    const Text* text = go.GetComponent<Text>();
    const bool drawn = (text && !text->text.empty()) || go.GetComponent<Image>() || go.GetComponent<Button>();
    const Rect r = RectTransform::ScreenRectOf(go);
    const bool wholeScreen = r.size.x >= screen.size.x && r.size.y >= screen.size.y;
    if (drawn && !wholeScreen && !r.Empty()) out.push_back(&go);
    for (int i = 0; i < go.transform().childCount(); ++i)
        if (Transform* child = go.transform().GetChild(i)) CollectWidgets(child->gameObject(), screen, out);
}

// The ad views up now (the banner and the rectangle), by name.
std::vector<const GameObject*> ShownAdViews() {
    std::vector<const GameObject*> views;
    for (const char* name : {"AdMrec", "AdBanner"})
        if (const GameObject* go = GameObject::Find(name); go && Ui::IsShown(*go)) views.push_back(go);
    return views;
}

struct MrecScreen {
    const char* name;
    std::function<GameObject*()> open;  // shows the screen; returns the object holding its content
    std::function<void()> close;
    // The screen moves the coin counter out of the ad's way (the offer of a unit, the rating
    // prompt and the thank-you overlays leave it where it is: it stays under the ad there).
    bool movesCoins = true;
};

UiManager& Ui() {
    return *UiManager::instance.Get();
}

GameObject* Opened(PopUpBase* screen) {
    return screen ? &screen->gameObject() : nullptr;
}

const std::vector<MrecScreen>& Screens() {
    static const std::vector<MrecScreen> screens = {
        {"new hero", [] { return Ui().Open_NewHerro(), Opened(Ui().Popup_newhero.Get()); },
         [] { Ui().Close_NewHero(); }},
        {"extra coin", [] { return Ui().Open_ExtraCoin(), Opened(Ui().Popup_extracoin.Get()); },
         [] { Ui().Close_ExtraCoin(); }},
        {"reinforcement",
         [] {
             // The robot that brings the offer picks the unit's kind first.
             if (Popup_HomeStartMerge* merge = Popup_HomeStartMerge::instance.Get())
                 merge->index_random_help = 1;
             Ui().Open_Reinforcements();
             return Opened(Ui().Popup_reinforcements.Get());
         },
         [] { Ui().Close_Reinforcements(); }, false},
        {"victory", [] { return Ui().Open_Victory(), Opened(Ui().Popup_victory.Get()); },
         [] { Ui().Close_Victory(); }},
        {"merge defeat", [] { return Ui().Open_LoseMerge(), Opened(Ui().Popup_losemerge.Get()); },
         [] { Ui().Close_LoseMerge(); }},
        {"runner defeat", [] { return Ui().Open_LoseRun(), Opened(Ui().Popup_loserun.Get()); },
         [] { Ui().Close_LoseRun(); }},
        {"settings", [] { return Ui().Open_Setting(), Opened(Ui().Popup_setting.Get()); },
         [] { Ui().Close_Setting(); }},
        {"rating prompt", [] { return Ui().Open_PopupRate(), Opened(Ui().Popup_rate.Get()); },
         [] { Ui().Close_PopupRate(); }, false},
        {"cross-promotion", [] { return Ui().Open_PopPushGame(), Opened(Ui().Popup_pushgame.Get()); },
         [] { Ui().Close_PopPushGame(); }},
        {"daily gift thank-you",
         []() -> GameObject* {
             Ui().Open_FirstDailygift();
             DailyGift* gift = DailyGift::instance.Get();
             GameObject* thanks = gift ? gift->img_Thank.Get() : nullptr;
             if (thanks) thanks->SetActive(true);
             return thanks;
         },
         [] {
             if (DailyGift* gift = DailyGift::instance.Get(); gift && gift->img_Thank)
                 gift->img_Thank->SetActive(false);
             Ui().Close_Dailygift();
         },
         false},
        {"online reward thank-you",
         []() -> GameObject* {
             TimerOnlineReward* timer = TimerOnlineReward::instance.Get();
             GameObject* thanks = timer ? timer->OnlineFinish.Get() : nullptr;
             if (thanks) thanks->SetActive(true);
             return thanks;
         },
         [] {
             if (TimerOnlineReward* timer = TimerOnlineReward::instance.Get(); timer && timer->OnlineFinish)
                 timer->OnlineFinish->SetActive(false);
         },
         false},
    };
    return screens;
}

class MrecLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::GameSession::StopRequested() = false;
        Debug::SetEchoToStderr(false);
    }
    void TearDown() override { Debug::SetEchoToStderr(true); }
};

TEST_F(MrecLayoutTest, TheAdCoversTheHolderAndNothingTheScreenShows) {
    TempDir data;
    app::Options options = test_support::BotRun(data, 3, 1);
    app::GameSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    // One level played by the bot: the main scene stands, the networks are up, the home screen waits.
    const app::PlayOutcome played = app::PlayLevels(session, options);
    ASSERT_TRUE(played.error.empty()) << played.error;
    ASSERT_TRUE(UiManager::instance && Popup_Ingame::instance);
    ASSERT_TRUE(session.RunUntil([] { return SX_Ads::Current && SX_Ads::Current->mrecIsLoaded; }, 600))
        << "the rectangle ad never loaded";

    const GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const Rect screen = RectTransform::ScreenRectOf(*canvas);
    for (const MrecScreen& s : Screens()) {
        SCOPED_TRACE(s.name);
        GameObject* root = s.open();
        ASSERT_NE(root, nullptr);
        for (int i = 0; i < kSettleFrames; ++i) session.StepFrame();
        ASSERT_TRUE(Ui::IsShown(*root));

        const GameObject* ad = GameObject::Find("AdMrec");
        ASSERT_TRUE(ad && Ui::IsShown(*ad)) << "the rectangle ad is not up";
        const Rect adRect = RectTransform::ScreenRectOf(*ad);
        const GameObject& holder = Ui().Popup_Mrec->gameObject();
        ASSERT_TRUE(Ui::IsShown(holder));
        const Rect holderRect = RectTransform::ScreenRectOf(holder);
        EXPECT_EQ(Describe(holderRect), Describe(adRect)) << "the ad does not stand over the holder";

        std::vector<const GameObject*> widgets;
        CollectWidgets(*root, screen, widgets);
        ASSERT_FALSE(widgets.empty());
        if (s.movesCoins) widgets.push_back(Popup_Ingame::instance->imgRound.Get());
        const std::vector<const GameObject*> views = ShownAdViews();
        EXPECT_EQ(views.size(), 2u) << "the banner is not up beside the rectangle";
        for (const GameObject* view : views) {
            const Rect viewRect = RectTransform::ScreenRectOf(*view);
            for (const GameObject* w : widgets) {
                const Rect r = RectTransform::ScreenRectOf(*w);
                EXPECT_FALSE(Overlaps(r, viewRect))
                    << Ui::PathOf(*w) << " at " << Describe(r) << " lies under " << view->name() << " at "
                    << Describe(viewRect);
            }
        }
        s.close();
        for (int i = 0; i < 30; ++i) session.StepFrame();
        EXPECT_FALSE(Ui::IsShown(*root));
    }
}

}  // namespace
