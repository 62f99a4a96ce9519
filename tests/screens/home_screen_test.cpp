/*
 * Checks what happens when the home screen opens and when a tap closes it. One fixture assembles a
 * small scene by hand, with a recording probe in place of the daily gift, writes the stored login,
 * level and claim values, opens the screen through UiManager and then reads back flags, sprites,
 * tweens and music. Because the probe is enabled in the middle of that opening, it shows the order
 * of the steps and not only their result. The other fixture builds the full canvas and player rig
 * and sends a real press and release through the input layer. Day checks depend on the device
 * clock, so the first fixture sets it before creating objects and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "content/runner/RunnerTemplates.h"
#include "content/screens/UiCanvas.h"
#include "core/TimeManager.h"
#include "core/VariableSystem.h"
#include "merge/MoveMerge.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerMoveForward.h"
#include "screens/Music.h"
#include "screens/PopUpBase.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_Ingame.h"
#include "screens/UiManager.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using namespace std::chrono;
using namespace std::chrono_literals;
using screens_test::ScreenTest;

namespace {

// The daily gift, noting what the home screen had done when it opened the gift.
struct DailyProbe : PopUpBase {
    // A running total over all showings. Tests that open the gift repeatedly must compare it with
    // an earlier reading.
    int shown = 0;
    bool sawIsUI = false, sawWaiting = false, sawNewDay = false, sawBadge = false;
    // Takes its snapshot at the moment the gift is enabled, so a flag that is false here and true
    // after the opening proves that the step came later. Each showing overwrites the flags of the
    // one before.
    void OnEnable() override {
        ++shown;
        sawIsUI = UiManager::instance->isUI;
        sawWaiting = Popup_HomeLevel::instance && Popup_HomeLevel::instance->isTaptostart;
        sawNewDay = VariableSystem::isCheckIfTimePassMidnight();
        sawBadge = Popup_HomeLevel::instance && Popup_HomeLevel::instance->Notification->activeSelf();
    }
};

class ScreensHomeScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // With a zero offset the local day equals the UTC day, so midnight falls where the login
        // strings below expect it.
        Device::SetLocalOffset(0min);
        Device::SetUtcNow(sys_days{2024y / May / 10} + 12h);
        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        music = GameObject::Create("Music")->AddComponent<Music>();
        GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        daily = MakeScreen<DailyProbe>("DailyGift");
        ui->Popup_Daily = daily;
        home = MakeScreen<Popup_HomeLevel>("Popup_HomeLevel");
        // Image, button and badge hang on one object, so hiding the calendar hides the badge with
        // it.
        GameObject* calendarObject = Ui::CreateObject("btn_Calendalicon", &home->gameObject());
        face = calendarObject->AddComponent<Image>();
        calendar = calendarObject->AddComponent<Button>();
        home->btn_Calendalicon = calendar;
        badge = Ui::CreateObject("Notification", calendarObject);
        // Starts hidden, so a visible badge after the opening can only have been switched on by
        // the opening.
        badge->SetActive(false);
        home->Notification = badge;
        ui->Popup_homestartlevel = home;
    }
    void TearDown() override {
        Device::Reset();
        ScreenTest::TearDown();
    }
    // Only 16 hours before the fixture's noon but across a midnight, so a check that counted 24
    // elapsed hours would miss the new day.
    static std::string Yesterday() { return "2024-05-09T20:00:00"; }
    static std::string EarlierToday() { return "2024-05-10T08:00:00"; }

    UiManager* ui = nullptr;
    Music* music = nullptr;
    DailyProbe* daily = nullptr;
    Popup_HomeLevel* home = nullptr;
    Button* calendar = nullptr;
    Image* face = nullptr;
    GameObject* badge = nullptr;
};

TEST_F(ScreensHomeScreenTest, ShowingRunsTheDayCheckAndTheGiftBeforeTheCalendarAndTheWaitForTheTap) {
    VariableSystem::LastTimeLogin(Yesterday());
    VariableSystem::currentLevel(5);
    VariableSystem::isCheckClaimDaily(true);  // yesterday's gift
    // This flag and the two volumes start at values that differ from the expected ones, so the
    // checks at the end fail if the opening leaves them alone.
    ui->isAutoBattle = true;
    music->audioSrc_Btn_click->SetVolume(0.2f);
    music->audioSrc_BG->SetVolume(0.3f);

    ui->Open_HomeStartLevel();

    // Fatal on purpose: if the gift never opened, the probe's flags still hold their defaults and
    // the false ones would pass without meaning.
    ASSERT_EQ(daily->shown, 1);
    EXPECT_TRUE(daily->sawNewDay) << "the day check runs first";
    EXPECT_FALSE(daily->sawBadge) << "the calendar is set after the gift";
    EXPECT_FALSE(daily->sawIsUI) << "the screen turns modal last";
    EXPECT_FALSE(daily->sawWaiting);

    // The claim flag was set to true above; the day check has to clear it, or yesterday's claim
    // would block today's gift.
    EXPECT_FALSE(VariableSystem::isCheckClaimDaily());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(face->sprite, home->Spr_Calendarlc_Unfinish);
    EXPECT_GT(tween::Count(&calendar->gameObject()), 0) << "an unclaimed gift shakes the calendar";
    EXPECT_TRUE(calendar->gameObject().activeSelf());
    EXPECT_TRUE(ui->isUI);
    EXPECT_TRUE(home->isTaptostart);
    EXPECT_FALSE(ui->isAutoBattle);
    EXPECT_FLOAT_EQ(music->audioSrc_Btn_click->volume(), 1);
    EXPECT_FLOAT_EQ(music->audioSrc_BG->volume(), 1);
    EXPECT_EQ(music->audioSrc_BG->clip(), music->Music_BG_Clip);
    EXPECT_TRUE(music->audioSrc_BG->isPlaying());
}

TEST_F(ScreensHomeScreenTest, CalendarAndFirstGiftFollowTheLevel) {
    // A login on the same day keeps the day check from clearing the claim flag that each case
    // sets.
    VariableSystem::LastTimeLogin(EarlierToday());
    struct Case {
        int level;
        bool firstOpenDone;
        bool claimed;
        bool calendarShown;
        bool giftOpens;
    };
    const Case cases[] = {
        {1, false, false, false, false}, {2, false, false, false, false},
        {3, false, false, true, true},  // the first gift, once
        {3, true, false, true, false},  // again on level 3: the ordinary rule (same day, below 4)
        {4, true, true, true, false},    {4, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", first gift done " << c.firstOpenDone);
        // Both screens are closed first, so that every case is a fresh showing. The count is read
        // after the closing for the same reason.
        ui->Close_HomeStartLevel();
        daily->Close();
        int before = daily->shown;
        VariableSystem::currentLevel(c.level);
        VariableSystem::isFirstOpenDaily(c.firstOpenDone);
        VariableSystem::isCheckClaimDaily(c.claimed);
        ui->Open_HomeStartLevel();
        EXPECT_EQ(calendar->gameObject().activeSelf(), c.calendarShown);
        EXPECT_EQ(daily->shown - before, c.giftOpens ? 1 : 0);
        // Opening on level 3 marks the first gift as done; on the other levels the flag stays as
        // the case set it.
        EXPECT_EQ(VariableSystem::isFirstOpenDaily(), c.firstOpenDone || c.level == 3);
        EXPECT_EQ(badge->activeSelf(), !c.claimed);
        EXPECT_EQ(face->sprite, c.claimed ? home->Spr_Calendarlc_finish : home->Spr_Calendarlc_Unfinish);
        // The one claimed case comes after an unclaimed one that set the calendar shaking. The
        // shake must be stopped and the angle put back to exactly zero, or the button would stay
        // tilted.
        if (c.claimed) {
            EXPECT_EQ(tween::Count(&calendar->gameObject()), 0);
            EXPECT_EQ(calendar->transform().localEulerAngles(), (Vec3{0, 0, 0}));
        }
    }
}

// The whole canvas with the player rig: the tap reaches the home screen through the input layer.
class ScreensTapToStartTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screens = content::BuildUiCanvas();
        sound = content::BuildSoundServices();
        referee = GameObject::Create("MoveMerge")->AddComponent<MoveMerge>();
        content::RunnerTemplates soldiers{
            content::SoldierTemplate("Steve", runner_test::Definition(MyClass::Default)),
            content::SoldierTemplate("Melee", runner_test::Definition(MyClass::Melee)),
            content::SoldierTemplate("Ranged", runner_test::Definition(MyClass::Range))};
        rig = content::BuildPlayerRig(soldiers);
        Step();  // scene start: the screens open, the crowd makes its first soldier
    }
    // Press and release go in at the same point with no frame between them; two frames then run so
    // that the effects are in place before the caller looks.
    void TapScreenCentre() {
        Vec2 centre{Device::ScreenWidth() / 2.f, Device::ScreenHeight() / 2.f};
        world.input().Press(centre);
        world.input().Release(centre);
        Step(2);
    }
    // True only if every child of the crowd has an Animator with IsRun set. An empty crowd gives
    // false, since the loop alone would call it running.
    bool SoldiersRun() const {
        Transform& crowd = rig.crowd->transform();
        if (crowd.childCount() == 0) return false;
        for (int i = 0; i < crowd.childCount(); ++i) {
            auto* anim = crowd.GetChild(i)->gameObject().GetComponent<Animator>();
            if (!anim || !anim->GetBool("IsRun")) return false;
        }
        return true;
    }

    content::UiCanvas screens;
    content::SoundServices sound;
    MoveMerge* referee = nullptr;
    content::PlayerRig rig;
};

TEST_F(ScreensTapToStartTest, ATapClosesTheHomeScreenAndTheCrowdSetsOff) {
    ASSERT_TRUE(screens.home->gameObject().activeSelf());
    EXPECT_TRUE(screens.ui->isUI);
    EXPECT_FALSE(SoldiersRun());
    // Half a second passes without input, to show that time alone does not start the run.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(rig.rig->transform().position().z, 0) << "waiting for the tap";

    TapScreenCentre();
    EXPECT_FALSE(screens.home->gameObject().activeSelf());
    EXPECT_FALSE(screens.home->isTaptostart);
    EXPECT_FALSE(screens.ui->isUI);
    EXPECT_TRUE(referee->isTime);
    EXPECT_TRUE(SoldiersRun());
    // The home screen plays the background music at full volume; the tap brings it down to 0.3.
    EXPECT_FLOAT_EQ(sound.music->audioSrc_BG->volume(), 0.3f);
    StepSeconds(0.5);
    // Forward is +z, so any positive value after standing at 0 means that the rig has set off.
    EXPECT_GT(rig.rig->transform().position().z, 0);
    EXPECT_TRUE(screens.ingame->gameObject().activeSelf()) << "the in-game display stays up";
}

}  // namespace
