/*
 * Drives a UiManager and its screens through the manager's open and close methods and checks which
 * objects end up active, what the isUI flag holds and how far the animations have got. The base
 * fixture makes one manager per test; a test then creates the screens it needs and assigns them to
 * the manager's fields before calling it. Anything timed moves only when the test steps the world.
 * Device reachability and VariableSystem are static state, so tests set them before the opening
 * that depends on them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/screens/ScreenTranslations.h"
#include "core/VariableSystem.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "screens/AlertFilterFade.h"
#include "screens/DailyGift.h"
#include "screens/DoTween_Popup.h"
#include "screens/Onclicking.h"
#include "screens/PopupMrec.h"
#include "screens/PopupNoInternet.h"
#include "screens/PopupPushGame.h"
#include "screens/Popup_BonusLevel.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_ExtraCoin.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_Ingame.h"
#include "screens/Popup_NewHero.h"
#include "screens/Popup_RateUs.h"
#include "screens/Popup_Reinforcements.h"
#include "screens/Popup_Setting.h"
#include "screens/UiManager.h"
#include "screens/UiPlacement.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using screens_test::ScreenTest;

namespace {

// Counts its show and hide handlers.
struct ProbeScreen : PopUpBase {
    // The counters reveal a repeated handler run that activeSelf can't: a second opening leaves
    // the object active either way.
    int shown = 0, hidden = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
};

// Base fixture: the manager starts with whatever fields its own construction gives it, and each
// test fills in just the screens it exercises.
class ScreensUiManagerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
    }
    UiManager* ui = nullptr;
};

TEST_F(ScreensUiManagerTest, ShowingAShownScreenOrHidingAHiddenOneRunsNothing) {
    auto* probe = MakeScreen<ProbeScreen>("Probe");
    ui->Popup_setting = probe;
    ui->Open_Setting();
    // The repeat is the point of the test: OnEnable must not run again on a screen that is already
    // active, so the count stays at 1.
    ui->Open_Setting();
    EXPECT_EQ(probe->shown, 1);
    EXPECT_TRUE(probe->gameObject().activeSelf());
    ui->Close_Setting();
    ui->Close_Setting();
    EXPECT_EQ(probe->hidden, 1);
    EXPECT_FALSE(probe->gameObject().activeSelf());
    // A manager without the screen still answers.
    ui->Popup_setting = nullptr;
    ui->Open_Setting();
    // The count can't move because the field was cleared; what matters is that the call above
    // returned without a screen to open.
    EXPECT_EQ(probe->shown, 1);
}

TEST_F(ScreensUiManagerTest, ModalScreensSetIsUiWhenShownAndClearItWhenHidden) {
    Device::SetReachability(NetworkReachability::NotReachable);  // the notice would close itself
    using Op = void (UiManager::*)();
    // Pointers to the manager's field and methods let one loop serve all thirteen screens; a new
    // screen needs just another row.
    struct Case {
        const char* name;
        // A callable instead of a ready screen, because each row creates a different type and does
        // so when the loop reaches it.
        std::function<PopUpBase*()> make;
        Ref<PopUpBase> UiManager::*field;
        Op open, close;
        // True when opening must set isUI and closing must clear it; false when both must leave
        // the flag as they found it.
        bool modal;
    };
    const Case cases[] = {
        {"home", [&] { return MakeScreen<Popup_HomeLevel>("h"); }, &UiManager::Popup_homestartlevel,
         &UiManager::Open_HomeStartLevel, &UiManager::Close_HomeStartLevel, true},
        {"reinforcements", [&] { return MakeScreen<Popup_Reinforcements>("r"); },
         &UiManager::Popup_reinforcements, &UiManager::Open_Reinforcements, &UiManager::Close_Reinforcements,
         true},
        {"new hero", [&] { return MakeScreen<Popup_NewHero>("n"); }, &UiManager::Popup_newhero,
         &UiManager::Open_NewHerro, &UiManager::Close_NewHero, true},
        {"cards", [&] { return MakeScreen<Popup_CardScreen>("c"); }, &UiManager::Popup_cardscreen,
         &UiManager::Open_CardScreen, &UiManager::Close_CardScreen, true},
        {"extra coin", [&] { return MakeScreen<Popup_ExtraCoin>("e"); }, &UiManager::Popup_extracoin,
         &UiManager::Open_ExtraCoin, &UiManager::Close_ExtraCoin, true},
        {"bonus level", [&] { return MakeScreen<Popup_BonusLevel>("b"); }, &UiManager::Popup_bonuslevel,
         &UiManager::Open_BonusLevel, &UiManager::Close_BonusLevel, true},
        {"settings", [&] { return MakeScreen<Popup_Setting>("s"); }, &UiManager::Popup_setting,
         &UiManager::Open_Setting, &UiManager::Close_Setting, true},
        {"in-game", [&] { return MakeScreen<Popup_Ingame>("i"); }, &UiManager::Popup_ingame,
         &UiManager::Open_Ingame, &UiManager::Close_Ingame, false},
        {"no network", [&] { return MakeScreen<PopupNoInternet>("ni"); }, &UiManager::Popup_internet,
         &UiManager::Open_PopupInternet, &UiManager::Close_PopupInternet, false},
        {"push game", [&] { return MakeScreen<PopupPushGame>("p"); }, &UiManager::Popup_pushgame,
         &UiManager::Open_PopPushGame, &UiManager::Close_PopPushGame, false},
        {"rate", [&] { return MakeScreen<Popup_RateUs>("ra"); }, &UiManager::Popup_rate,
         &UiManager::Open_PopupRate, &UiManager::Close_PopupRate, false},
        {"daily gift", [&] { return MakeScreen<DailyGift>("d"); }, &UiManager::Popup_Daily,
         &UiManager::Open_FirstDailygift, &UiManager::Close_Dailygift, false},
        {"mrec", [&] { return MakeScreen<PopupMrec>("m"); }, &UiManager::Popup_Mrec, &UiManager::Open_Mrec,
         &UiManager::Close_Mrec, false},
    };
    UiManager& manager = *ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopUpBase* screen = c.make();
        manager.*c.field = screen;
        // A screen that isn't modal runs twice, from false and from true, since starting from
        // false alone couldn't tell "left alone" from "cleared".
        for (bool before : {false, true}) {
            if (c.modal && before) continue;
            manager.isUI = before;
            (manager.*c.open)();
            EXPECT_TRUE(screen->gameObject().activeSelf());
            // For a modal screen this is true; for the others it is the starting value, so true
            // stays true and false stays false.
            EXPECT_EQ(manager.isUI, c.modal || before) << "shown";
            (manager.*c.close)();
            EXPECT_FALSE(screen->gameObject().activeSelf());
            // After closing, a modal screen gives false. Another screen gives the starting value
            // back: with before = true, the flag must still be true.
            EXPECT_EQ(manager.isUI, !c.modal && before) << "hidden";
        }
    }
}

TEST_F(ScreensUiManagerTest, DailyGiftOpensOnANewDayFromLevelThreeOrSameDayFromLevelFourUnclaimed) {
    auto* daily = MakeScreen<ProbeScreen>("Daily");
    ui->Popup_Daily = daily;
    // One row sets the three stored inputs and gives the two results: whether the gift opens and
    // what the claim flag holds afterwards.
    struct Case {
        bool newDay;
        int level;
        bool claimed;
        bool opens;
        bool claimedAfter;
    };
    const Case cases[] = {
        {false, 3, false, false, false},  // first day, level 3
        {true, 2, true, false, true},     // new day but too early in the game
        {true, 3, true, true, false},     // new day: the claim is cleared
        {false, 4, false, true, false},   // same day, not yet claimed
        {false, 4, true, false, true},    // same day, claimed
        {false, 9, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "new day " << c.newDay << ", level " << c.level);
        // Closes what the previous row may have opened; opening an active screen runs no handler,
        // so the count below would miss it.
        daily->Close();
        int before = daily->shown;
        // Called with an argument, these VariableSystem functions store the value; without one
        // they read it, as the check on the claim does below.
        VariableSystem::isCheckIfTimePassMidnight(c.newDay);
        VariableSystem::currentLevel(c.level);
        VariableSystem::isCheckClaimDaily(c.claimed);
        ui->Open_Dailygift();
        EXPECT_EQ(daily->shown - before, c.opens ? 1 : 0);
        // The claim is cleared when a new day meets a high enough level: at level 3 true becomes
        // false, while at level 2 it stays true and nothing opens.
        EXPECT_EQ(VariableSystem::isCheckClaimDaily(), c.claimedAfter);
    }
    // The first-gift opening ignores the rule.
    daily->Close();
    ui->Open_FirstDailygift();
    EXPECT_TRUE(daily->gameObject().activeSelf());
}

TEST_F(ScreensUiManagerTest, HideAllUiMovesTheInnerChildrenOnceAndShowAllUiBringsThemBack) {
    GameObject* canvas = Ui::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    ui->canvas = canvas;
    std::vector<RectTransform*> rects;
    // Four children are the smallest row with two inner ones, so the test can tell the moved
    // middle from the untouched ends.
    for (int i = 0; i < 4; ++i) {
        auto* rt = Ui::CreateObject("child" + std::to_string(i), canvas)->GetComponent<RectTransform>();
        rt->anchoredPosition = {10.f * i, 5};
        rt->sizeDelta = {100, 50};
        rects.push_back(rt);
    }
    // Reads the live rectangles on each call, so the same lambda gives the positions before
    // hiding, while hidden and after showing.
    auto offsets = [&] {
        std::vector<Vec2> out;
        for (auto* rt : rects) out.push_back(rt->offsetMax());
        return out;
    };
    const std::vector<Vec2> start = offsets();
    ui->HideAllUI();
    // A second hide must not add the offset again, or the inner children would end up twice
    // kHideOffset away.
    ui->HideAllUI();
    EXPECT_TRUE(ui->isHideUI);
    std::vector<Vec2> hidden = offsets();
    // The first and last children of the canvas stay where they are; indexes 1 and 2 are the ones
    // that move.
    EXPECT_EQ(hidden[0], start[0]);
    EXPECT_EQ(hidden[3], start[3]);
    for (int i : {1, 2}) EXPECT_FLOAT_EQ(hidden[i].y, start[i].y + UiManager::kHideOffset);
    ui->ShowAllUI();
    // Repeating the show must change nothing either; subtracting the offset twice would leave the
    // children below their start.
    ui->ShowAllUI();
    EXPECT_FALSE(ui->isHideUI);
    EXPECT_EQ(offsets(), start);
}

TEST_F(ScreensUiManagerTest, AlertOverlayFadesOutAndHidesItselfAndStartsOverWhenShownAgain) {
    GameObject* alert = Ui::CreateObject("AlertFilter");
    // The object is inactive while the fade is added and its length set, so the first activation
    // already runs with 0.4 seconds.
    alert->SetActive(false);
    auto* fade = alert->AddComponent<AlertFilterFade>();
    fade->fadeSeconds = 0.4f;
    ui->AlertFilter = alert;

    alert->SetActive(true);
    // The test adds no CanvasGroup itself, so one must be present once the overlay has been shown.
    auto* group = alert->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Touches must reach the widgets under the overlay while it fades.
    EXPECT_FALSE(group->blocksRaycasts);
    // Half of the 0.4 seconds; the wide band from 0.2 to 0.8 leaves room for the shape of the
    // easing.
    StepSeconds(0.2);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.8f);
    // A second loss mid-fade: the runner hides and shows it again.
    alert->SetActive(false);
    alert->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // By now 0.5 seconds have passed since the first showing but 0.3 since the second, so an
    // overlay that is still active proves the fade began again. Another 0.2 seconds passes the 0.4
    // mark and hides it.
    StepSeconds(0.3);
    EXPECT_TRUE(alert->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(alert->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(ScreensUiManagerTest, NoNetworkNoticeClosesAtOnceWhenReachableElseWaitsForItsButton) {
    auto* notice = MakeScreen<PopupNoInternet>("PopupNoInternet");
    ui->Popup_internet = notice;
    // Reachability is set before opening because the notice looks at it when it is shown.
    Device::SetReachability(NetworkReachability::ViaCarrier);
    ui->Open_PopupInternet();
    EXPECT_FALSE(notice->gameObject().activeSelf());
    // The notice must close through the manager's method, not just deactivate its own object.
    EXPECT_TRUE(ui->WasCalled("Close_PopupInternet"));

    Device::SetReachability(NetworkReachability::NotReachable);
    ui->Open_PopupInternet();
    EXPECT_TRUE(notice->gameObject().activeSelf());
    // The button checks the network again: without one the notice stays open, and with one it
    // closes.
    notice->_Onclick_btn_Accept();
    EXPECT_TRUE(notice->gameObject().activeSelf()) << "still no network";
    Device::SetReachability(NetworkReachability::ViaLocalArea);
    notice->_Onclick_btn_Accept();
    EXPECT_FALSE(notice->gameObject().activeSelf());
}

TEST_F(ScreensUiManagerTest, DeclineButtonComesBackTwoSecondsAfterEachShowing) {
    GameObject* screen = Ui::CreateObject("Popup");
    // Built while inactive, so the button is assigned before the first showing starts the wait.
    screen->SetActive(false);
    auto* noThanks = Ui::CreateObject("btn_noThank", screen)->AddComponent<Button>();
    screen->AddComponent<Onclicking>()->btn_noThank = noThanks;
    // The second round starts with the button left visible by the first, so it proves that each
    // showing hides it and restarts the wait.
    for (int showing = 0; showing < 2; ++showing) {
        screen->SetActive(true);
        EXPECT_FALSE(noThanks->gameObject().activeSelf());
        // 1.9 seconds is just short of the two and 1.9 + 0.2 = 2.1 just past them, which pins the
        // delay from both sides.
        StepSeconds(1.9);
        EXPECT_FALSE(noThanks->gameObject().activeSelf());
        StepSeconds(0.2);
        EXPECT_TRUE(noThanks->gameObject().activeSelf());
        screen->SetActive(false);
    }
}

// ---------------------------------------------------------------- the new-hero card

class ScreensHeroCardTest : public ScreensUiManagerTest {
  protected:
    // Order matters here: the text children exist before LoadComponent runs, and the screen and
    // card are complete before the manager gets them.
    void SetUp() override {
        ScreensUiManagerTest::SetUp();
        GameObject* canvas = Ui::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        newHero = MakeScreen<Popup_NewHero>("Popup_NewHero", canvas);
        GameObject* cardObject = Ui::CreateObject("DoTween_Popup", &newHero->gameObject());
        cardObject->transform().SetLocalScale({0, 0, 0});
        // No test assigns the card's text fields, so the card has to find these children by
        // itself; keep the names as they are.
        for (const char* line : {"txt_level", "txt_health", "txt_Damage"})
            Ui::CreateObject(line, cardObject)->AddComponent<Text>();
        card = cardObject->AddComponent<DoTween_Popup>();
        card->LoadComponent();
        card->ParentHeroPos = Ui::CreateObject("ParentHeroPos", cardObject);
        target = Ui::CreateObject("TargetPos", &newHero->gameObject());
        // Offset on both axes, so that a flight along one axis alone would miss the midpoint
        // check.
        target->GetComponent<RectTransform>()->anchoredPosition = {200, -300};
        card->TargetPos = target;
        ui->Popup_newhero = newHero;
        // The manager needs the card as well as the screen, because closing has to run the card's
        // flight before the screen hides.
        ui->dotween_popup = card;
    }
    // One axis stands for the whole scale in the timing checks.
    float Scale() const { return card->transform().localScale().x; }

    Popup_NewHero* newHero = nullptr;
    DoTween_Popup* card = nullptr;
    GameObject* target = nullptr;
};

TEST_F(ScreensHeroCardTest, CardScalesInOnEveryShowingAndFliesAwayBeforeTheScreenHides) {
    // The second showing repeats every check, so it fails if the first leaves the card shrunken,
    // displaced or the flag set.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        ui->Open_NewHerro();
        EXPECT_TRUE(ui->isUI);
        // At 0.24 seconds the card is about half size, and at 0.24 + 0.3 = 0.54 it must be full
        // size.
        StepSeconds(0.24);
        EXPECT_NEAR(Scale(), 0.5f, 0.05f);
        StepSeconds(0.3);
        EXPECT_FLOAT_EQ(Scale(), 1);

        ui->Close_NewHero();
        // The flight has to last longer than 0.1 seconds and be over by 0.22, when the screen is
        // hidden; a change to its length must stay within that or change these steps.
        StepSeconds(0.1);
        EXPECT_TRUE(newHero->gameObject().activeSelf()) << "visible during the flight";
        EXPECT_LT(Scale(), 1);
        StepSeconds(0.12);
        EXPECT_FALSE(newHero->gameObject().activeSelf());
        EXPECT_FALSE(ui->isUI);
        EXPECT_TRUE(VariableSystem::isFirstCollecNewhero());
        // Reset for the next showing: from nothing, at its resting place.
        EXPECT_FLOAT_EQ(Scale(), 0);
        EXPECT_EQ(card->GetComponent<RectTransform>()->anchoredPosition, (Vec2{0, 0}));
    }
}

TEST_F(ScreensHeroCardTest, FlightHeadsStraightForTheTargetWidget) {
    ui->Open_NewHerro();
    // Longer than the scale-in, so the card is at rest when its starting point is measured.
    StepSeconds(0.6);
    // Both points are taken before closing, as the card leaves its place once the flight starts.
    Vec2 from = UiPlacement::PivotOnScreen(card->gameObject());
    Vec2 aim = UiPlacement::PivotOnScreen(*target);
    ui->Close_NewHero();
    StepSeconds(DoTween_Popup::kFlySeconds / 2);
    // Half the time should be half the way, which holds for an easing that is symmetric about its
    // middle.
    Vec2 half = from + (aim - from) * 0.5f;
    Vec2 at = UiPlacement::PivotOnScreen(card->gameObject());
    // A tenth of the distance in either axis: a path of 360 pixels would allow 36.
    float tolerance = 0.1f * (aim - from).Length();
    EXPECT_NEAR(at.x, half.x, tolerance);
    EXPECT_NEAR(at.y, half.y, tolerance);
}

TEST_F(ScreensHeroCardTest, CardShowsTheCharacterAndReplacesItsModel) {
    std::string error;
    // The level line takes its wording from the translations, so they are loaded first and a
    // failure stops the test with the reason.
    ASSERT_TRUE(content::LoadScreenTranslations(QT_CONTENT_DIR, error)) << error;
    auto hero = std::make_shared<Quarrytide::Character::SO_Character>();
    hero->MyClass = Quarrytide::Character::MyClass::Melee;
    hero->Level = 3;
    hero->ID = "pm3";
    hero->Health = 224;
    hero->Attack = 34.5f;
    hero->Obj_Hero = Template("Hero", [](GameObject&) {});
    hero->isCheckLock_Melee(true);
    card->SO_Character = hero;
    ui->Open_NewHerro();
    card->Set_Data_Melee();
    EXPECT_EQ(card->ID, "pm3");
    EXPECT_EQ(card->Level, 3);
    EXPECT_EQ(card->txt_level->text, "Level 3");
    EXPECT_EQ(card->txt_health->text, "224");
    EXPECT_EQ(card->txt_Damage->text, "34.5");
    EXPECT_TRUE(card->isCheckLock);
    // A Ref turns false once its object is destroyed, which the check after the second call relies
    // on; the raw pointer below is used only while the first model lives.
    Ref<GameObject> firstModel = card->Objhero;
    ASSERT_TRUE(firstModel);
    GameObject* first = firstModel.Get();
    EXPECT_EQ(first->transform().parent(), &card->ParentHeroPos->transform());
    EXPECT_EQ(first->transform().localPosition(), (Vec3{0, -107, 43}));
    EXPECT_EQ(first->transform().localScale(), (Vec3{120, 120, 100}));
    EXPECT_NEAR(first->transform().localEulerAngles().y, 180, 1e-3);

    card->Set_Data_Melee();
    // The old model is checked after a whole frame, which gives its destruction time to take
    // effect.
    Step();
    EXPECT_FALSE(firstModel) << "the old model is destroyed";
    ASSERT_TRUE(card->Objhero);
    // Exactly one child: the new model replaces the old one instead of joining it.
    EXPECT_EQ(card->ParentHeroPos->transform().childCount(), 1);

    // A language change refreshes the lines and leaves the model alone.
    GameObject* model = card->Objhero.Get();
    card->Set_Data_Melee_Languae();
    // The same pointer means the model was neither rebuilt nor swapped.
    EXPECT_EQ(card->Objhero.Get(), model);
}

}  // namespace
