#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads/SX_Interface.h"
#include "content/screens/HomeServicesScreens.h"
#include "content/screens/RewardTables.h"
#include "content/screens/ScreenTranslations.h"
#include "content/screens/UiCanvas.h"
#include "core/TimeManager.h"
#include "core/VariableSystem.h"
#include "platform/device/Device.h"
#include "platform/ui/Controls.h"
#include "screens/DailyGift.h"
#include "screens/Music.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UiManager.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using namespace std::chrono;
using namespace std::chrono_literals;
using screens_test::ScreenTest;

namespace {

// Fixed numbers, so that expected payouts do not change with the shipped tables. Both online lists
// hold five entries, one per box, and the gift list holds one amount per calendar day.
content::RewardTables Tables() {
    content::RewardTables t;
    t.giftValue = {100, 200, 250, 400, 500, 600, 700};
    t.timerTarget = {300, 300, 300, 300, 300};
    t.lst_ValueXCoin = {1, 2, 3, 4, 5};
    return t;
}

// The main scene's canvas with the home services, on a frozen clock.
class HomeServicesTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Device::SetLocalOffset(0min);
        Device::SetUtcNow(sys_days{2024y / May / 10} + 12h);
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // texts.
        ASSERT_TRUE(content::LoadScreenTranslations(QT_CONTENT_DIR, error)) << error;
        // Above level 3, so the gift opens by itself on a new day.
        VariableSystem::currentLevel(5);
        GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        GameObject::Create("Services")->AddComponent<SX_Interface>();
        content::BuildSoundServices();
        canvas = content::BuildUiCanvas();
        services = content::BuildHomeServices(canvas, Tables());
        Step(2);
    }
    void TearDown() override {
        SX_Interface::SetRewardStandIn("grant");
        Device::Reset();
        ScreenTest::TearDown();
    }

    DailyGift& Gift() { return *DailyGift::instance; }
    // A balance that cannot be given counts as 0.
    uint64_t Balance() { return VariableSystem::CoinBalance().value_or(0); }
    // Opens the gift as the calendar button does and waits for the plain button.
    void OpenGift() {
        canvas.ui->Popup_Daily->Open();
        StepSeconds(2.1);
    }
    // Moves from noon to noon, which crosses exactly one midnight, and then reopens the home
    // screen, because it is the opening that runs the day check.
    void NextDay() {
        Device::AdvanceClock(24h);
        canvas.ui->Close_HomeStartLevel();
        canvas.ui->Open_HomeStartLevel();
        Step();
    }

    content::UiCanvas canvas;
    content::HomeServices services;
};

TEST_F(HomeServicesTest, TheCalendarMovesOneDayPerClaimAndStartsAgainAfterTheSeventh) {
    const content::RewardTables t = Tables();
    uint64_t expected = Balance();
    for (int claim = 1; claim <= 8; ++claim) {
        // Days run from 1 to 7 and wrap: claim 7 gives (7 - 1) % 7 + 1 = 7 and claim 8 gives 1.
        // The eighth claim therefore pays 100 again and leaves the calendar on day 2.
        const int day = (claim - 1) % 7 + 1;
        ASSERT_EQ(VariableSystem::DayInDailyGift(), day) << "claim " << claim;
        OpenGift();
        ASSERT_TRUE(Gift().gameObject().activeSelf());
        // Days count from 1 and cells from 0, hence day - 1 here and in the table.
        GifDisplayInfor* today = Gift().gifts[static_cast<size_t>(day - 1)].Get();
        EXPECT_TRUE(today->glowEffect->activeSelf()) << "claim " << claim;
        ASSERT_TRUE(Gift().btn_Claim->Press());
        expected += static_cast<uint64_t>(t.giftValue[static_cast<size_t>(day - 1)]);
        EXPECT_EQ(Gift().Valuecoin, static_cast<uint64_t>(t.giftValue[static_cast<size_t>(day - 1)]));
        EXPECT_TRUE(Gift().img_Thank->activeSelf());
        // Coins arrive in three parts over about one and a half seconds; an earlier reading would
        // find only some of them.
        StepSeconds(1.6);
        EXPECT_EQ(Balance(), expected) << "claim " << claim;
        // The claimed cells are ticked and none glows.
        for (size_t i = 0; i < Gift().gifts.size(); ++i) {
            // The claim has already moved the day on. After claiming day 3 the stored day is 4, so
            // i + 1 < 4 ticks cells 0, 1 and 2.
            GifDisplayInfor* cell = Gift().gifts[i].Get();
            EXPECT_EQ(cell->tick->activeSelf(), static_cast<int>(i) + 1 < VariableSystem::DayInDailyGift());
            EXPECT_FALSE(cell->glowEffect->activeSelf());
        }
        canvas.ui->Close_Dailygift();
        NextDay();
    }
    EXPECT_EQ(VariableSystem::DayInDailyGift(), 2);
}

TEST_F(HomeServicesTest, ASecondClaimOnTheSameDayPaysNothingAndCloses) {
    OpenGift();
    ASSERT_TRUE(Gift().btn_Claim->Press());
    StepSeconds(1.6);
    // Read after the first claim is fully counted in, so coins still on their way cannot be
    // mistaken for a second payment.
    const uint64_t after = Balance();
    EXPECT_FALSE(Gift().btn_ClaimX5->interactable);
    canvas.ui->Close_Dailygift();
    OpenGift();
    EXPECT_FALSE(Gift().btn_ClaimX5->interactable);
    // The plain button can still be pressed once the gift is claimed, but then it only closes the
    // screen.
    EXPECT_TRUE(Gift().btn_Claim->Press());
    EXPECT_FALSE(Gift().gameObject().activeSelf());
    StepSeconds(1.6);
    EXPECT_EQ(Balance(), after);
    EXPECT_EQ(VariableSystem::DayInDailyGift(), 2);
}

TEST_F(HomeServicesTest, TheFiveFoldClaimPaysOnlyForAGrantedAd) {
    struct Case {
        const char* answer;
        uint64_t paid;
        int dayAfter;
    };
    // Day 1 is worth 100, so a granted ad pays 5 x 100 = 500 and moves the calendar to day 2. The
    // other two answers pay nothing and leave day 1 unclaimed.
    for (const Case& c : {Case{"refuse", 0, 1}, Case{"none", 0, 1}, Case{"grant", 500, 2}}) {
        // Day and claim flag are written anew, so each case starts from day 1 whatever the case
        // before it left behind.
        VariableSystem::DayInDailyGift(1);
        VariableSystem::isCheckClaimDaily(false);
        SX_Interface::SetRewardStandIn(c.answer);
        const uint64_t before = Balance();
        OpenGift();
        ASSERT_TRUE(Gift().btn_ClaimX5->Press());
        StepSeconds(2.5);
        EXPECT_EQ(Balance() - before, c.paid) << c.answer;
        EXPECT_EQ(VariableSystem::DayInDailyGift(), c.dayAfter) << c.answer;
        // A late second answer pays nothing more.
        Gift().CallBackClaimX5(true);
        StepSeconds(1.6);
        // After a refused or absent ad the extra callback is the first granted answer and pays its
        // 500. After a granted ad it is the second one and must add nothing.
        EXPECT_EQ(Balance() - before, c.paid == 0 ? 500u : c.paid) << c.answer;
        canvas.ui->Close_Dailygift();
    }
}

TEST_F(HomeServicesTest, AWeekAwayStillGivesTheNextDayOfTheCalendar) {
    OpenGift();
    ASSERT_TRUE(Gift().btn_Claim->Press());
    // Closed without waiting for the coins: the calendar moves on with the press, not with the end
    // of the count.
    canvas.ui->Close_Dailygift();
    Device::AdvanceClock(24h * 7);
    canvas.ui->Close_HomeStartLevel();
    canvas.ui->Open_HomeStartLevel();  // on a new day from level 3 on, the gift opens by itself
    Step();
    EXPECT_TRUE(Gift().gameObject().activeSelf());
    // The calendar counts claims and not the days that passed, so one claim and a week away lead
    // to day 2.
    EXPECT_EQ(VariableSystem::DayInDailyGift(), 2);
    EXPECT_TRUE(Gift().gifts[1]->glowEffect->activeSelf());
}

TEST(OnlineRewardText, CountdownTexts) {
    struct Case {
        float left;
        const char* text;
    };
    // Fractions of a second are cut off: 299.5 becomes 299 s, or 4 min 59 s. The 3700 s case is 1
    // h 1 min 40 s and is expected with its hour left out, and a negative remainder reads as zero.
    for (const Case& c : {Case{299.5f, "0:04:59"}, Case{59.9f, "0:00:59"}, Case{3700, "0:01:40"},
                          Case{0, "0:00:00"}, Case{-3, "0:00:00"}})
        EXPECT_EQ(TimerOnlineReward::TimerText(c.left), c.text) << c.left;
}

TEST_F(HomeServicesTest, TheOnlineBoxOpensAfterItsCountdownAndPaysItsMultiplier) {
    TimerOnlineReward& timer = *services.onlineReward;
    VariableSystem::CoinWinreward(600);
    // The third box: two taken already today, 40 s counted before a restart.
    VariableSystem::keyOnlineRewardIndex(2);
    VariableSystem::keyTimerOnlineReward(40);
    // Init takes the index and the counted seconds from storage, so both have to be written before
    // it.
    timer.Init();
    EXPECT_FLOAT_EQ(timer.countdowntime, 40);
    EXPECT_FALSE(timer.btn_Onclick->interactable);
    // 40 s were counted before and 100 s now, which leaves 160 of the 300 s, shown as 0:02:40.
    // Another 161 s go just past the end.
    StepSeconds(100);
    EXPECT_EQ(timer.txtTimer->text, "0:02:40");
    StepSeconds(161);
    ASSERT_TRUE(timer.isDoneRunTime);
    EXPECT_TRUE(timer.btn_Onclick->interactable);
    EXPECT_TRUE(timer.Notification->activeSelf());

    ASSERT_TRUE(timer.btn_Onclick->Press());
    EXPECT_TRUE(timer.OnlineClicking->activeSelf());
    // The index moves on at the tap, before the claim. The payout therefore belongs to the box
    // before the index: entry 2 of the list, multiplier 3, 3 x 600 = 1800.
    EXPECT_FLOAT_EQ(VariableSystem::keyOnlineRewardIndex(), 3);
    EXPECT_TRUE(timer.isRunning);  // the next box counts at once
    const uint64_t before = Balance();
    timer._OnclickOnlineRewardNomral();
    timer.ClaimX3(true);  // a late ad answer after the plain claim pays nothing more
    StepSeconds(1.6);
    EXPECT_EQ(Balance() - before, 1800u);
    EXPECT_EQ(timer.ValueCoin, 1800u);
    EXPECT_TRUE(timer.OnlineFinish->activeSelf());
}

TEST_F(HomeServicesTest, TheThreeFoldOnlineClaimNeedsAGrantedAd) {
    TimerOnlineReward& timer = *services.onlineReward;
    VariableSystem::CoinWinreward(600);
    // Written directly to skip the countdown. Index 3 means multiplier 3, so the three-fold claim
    // is worth 3 x 3 x 600 = 5400.
    VariableSystem::keyOnlineRewardIndex(3);  // box three just tapped
    const uint64_t before = Balance();
    SX_Interface::SetRewardStandIn("refuse");
    // A refusal must not use up the box, since the same claim is made again below and has to pay.
    timer._OnclickOnlineRewardX3();
    StepSeconds(2);
    EXPECT_EQ(Balance(), before);
    SX_Interface::SetRewardStandIn("grant");
    timer._OnclickOnlineRewardX3();
    StepSeconds(2.5);
    EXPECT_EQ(Balance() - before, 5400u);
}

TEST_F(HomeServicesTest, ANewDayResetsTheOnlineRewardEvenWithABoxLeftOpen) {
    TimerOnlineReward& timer = *services.onlineReward;
    // All five boxes of the table are taken, so Init neither starts a countdown nor enables the
    // button until the day changes.
    VariableSystem::keyOnlineRewardIndex(5);
    VariableSystem::isDoneRunTime(true);
    timer.Init();
    EXPECT_FALSE(timer.btn_Onclick->interactable);
    EXPECT_FALSE(timer.isRunning);
    NextDay();
    EXPECT_FLOAT_EQ(VariableSystem::keyOnlineRewardIndex(), 0);
    EXPECT_TRUE(timer.isRunning);
    EXPECT_FALSE(timer.isDoneRunTime);
}

TEST(RewardTablesContent, ShippedTablesLoadAndBadOnesNameTheEntry) {
    std::string error;
    ASSERT_TRUE(content::LoadRewardTables(QT_CONTENT_DIR, error)) << error;
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Covers a wrong top level, wrong list lengths, a negative and a fractional gift, a zero
    // target, a number beyond the range of a double and JSON that is cut off.
    const Case cases[] = {
        {"[]", "top level"},
        {"{\"dailyGift\":{\"giftValue\":[1,2,3]},\"onlineReward\":{}}", "dailyGift.giftValue"},
        {"{\"dailyGift\":{\"giftValue\":[1,2,3,4,5,6,-7]}}", "dailyGift.giftValue\"[6]"},
        {"{\"dailyGift\":{\"giftValue\":[1,2,3,4,5,6,1.5]}}", "[6]"},
        {"{\"dailyGift\":{\"giftValue\":[1,2,3,4,5,6,7]},\"onlineReward\":{\"timerTarget\":[1,2,3,4,0],"
         "\"lst_ValueXCoin\":[1,1,1,1,1]}}",
         "timerTarget\"[4]"},
        {"{\"dailyGift\":{\"giftValue\":[1,2,3,4,5,6,7]},\"onlineReward\":{\"timerTarget\":[1,2,3,4,1e309],"
         "\"lst_ValueXCoin\":[1,1,1,1,1]}}",
         "rewards.json"},
        {"{\"dailyGift\":{\"giftValue\":[1,2,3,4,5,6,7]},\"onlineReward\":{\"timerTarget\":[1,2,3,4,5],"
         "\"lst_ValueXCoin\":[1,1,1,1]}}",
         "lst_ValueXCoin"},
        {"{\"dailyGift\":", "not valid JSON"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(content::ParseRewardTables(c.json, error)) << c.json;
        // Only a fragment of the message is required, so its wording may change as long as it
        // still points to the entry.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    }
}

}  // namespace
